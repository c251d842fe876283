#!/usr/bin/env python3
"""Breaks one delay-loaded function of a copy of a program, for the delay-import check's
negative cases: `slot` empties its import slot (what the faulty 32-bit link left), `name`
changes the first letter of its name in the name table, to a name no library exports.
  break_delay_import.py CHECKER slot|name FUNCTION IN_EXE OUT_EXE"""
import importlib.machinery
import importlib.util
import struct
import sys

checker, how, function, source, target = sys.argv[1:6]
loader = importlib.machinery.SourceFileLoader("check_delay_imports", checker)
spec = importlib.util.spec_from_loader(loader.name, loader)
tool = importlib.util.module_from_spec(spec)
loader.exec_module(tool)

image = tool.Image(source)
rva, _ = image.directory(tool.DELAY_IMPORT_DIRECTORY)
if not rva:
    sys.exit("%s has no delay imports" % source)
_, _, _, iat, names = struct.unpack("<5I", image.bytes_at(rva, 20))
for index in range(4096):
    entry = image.pointer(names + index * image.pointer_size)
    if not entry:
        sys.exit("%s does not delay-load %s" % (source, function))
    if image.text(entry + 2) == function:
        break
if how == "slot":
    offset = image.offset_of(iat + index * image.pointer_size, image.pointer_size)
    image.data[offset:offset + image.pointer_size] = bytes(image.pointer_size)
elif how == "name":
    image.data[image.offset_of(entry + 2)] = ord("Q")
else:
    sys.exit("unknown breakage " + how)
with open(target, "wb") as f:
    f.write(image.data)
