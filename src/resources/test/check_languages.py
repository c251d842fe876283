#!/usr/bin/env python3
"""Checks that every language says what English says.

  check_languages.py --resources DIR --languages "en de ..." [--pages-under DIR]

Resources: for each language, strings_<language>.rc.in and wizard_<language>.rc in DIR. Every
string id and dialog template of English exists in every language, and nothing else does; the
blocks of strings that stay English (ENGLISH_ONLY_BLOCKS) exist in English alone; format
placeholders appear in the same order; web addresses are the same in every language; a text
has an access key ("&") exactly where English has one, and no two controls of a dialog share
one; link markers ("<l>", "</l>") are kept.

Pages: for each page localisation file <page>_en.wxl found below the folder given (test folders
left out), the same file in every language, with the same ids, placeholders, link labels ("[...]", "[#key|...]") and access keys.

Prints one line per fault and exits 1 when there is any.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# The blocks (16 strings each) holding two web addresses that every language reads from English.
ENGLISH_ONLY_STRINGS = (3070, 6006)
ENGLISH_ONLY_BLOCKS = {string_id // 16 for string_id in ENGLISH_ONLY_STRINGS}

# printf-style placeholders keep their order; numbered ones (%1, {0}) may move within a sentence.
PLACEHOLDER = re.compile(r'%[-+ #0]*(?:\d+|\*)?(?:\.\d+)?(?:hh|h|ll|l|I64|z)?[diouxXcsSfeEgGp%]')
NUMBERED_PLACEHOLDER = re.compile(r'%\d+|\{\d+\}')
# An access key: "&" before a character, except "&&" and HTML entities in page texts ("&lt;").
ACCESS_KEY = re.compile(r'&(?!&|#?\w+;)(.)', re.S)
PAGE_LINK = re.compile(r'\[(#[^|\]]*\|)?[^\]]*\]')
RC_STRING = r'"((?:[^"]|"")*)"'

faults = []


def fault(message):
    faults.append(message)


def read(path):
    with open(path, encoding='utf-8') as stream:
        return stream.read()


def symbols(resource_dir):
    table = {}
    for name, value in re.findall(r'^#define\s+(\w+)\s+(-?\d+)\b', read(os.path.join(resource_dir, 'resource.h')), re.M):
        table[name] = int(value)
    return table


def resolve(token, table, where):
    if re.fullmatch(r'-?\d+', token):
        return int(token)
    if token in table:
        return table[token]
    if token in ('IDOK', 'IDCANCEL'):
        return {'IDOK': 1, 'IDCANCEL': 2}[token]
    fault('%s: unknown id %s' % (where, token))
    return None


def unquote(text):
    return text.replace('""', '"')


def string_table(path, table):
    strings = {}
    text = read(path)
    for body in re.findall(r'^STRINGTABLE\s*\nBEGIN\n(.*?)^END', text, re.M | re.S):
        for token, value in re.findall(r'^\s*(\w+)\s+' + RC_STRING + r'\s*$', body, re.M):
            string_id = resolve(token, table, path)
            if string_id in strings:
                fault('%s: string %d defined twice' % (path, string_id))
            strings[string_id] = unquote(value)
    return strings


CONTROL = re.compile(r'^\s*(CONTROL|PUSHBUTTON|DEFPUSHBUTTON|LTEXT|RTEXT|CTEXT|GROUPBOX|CHECKBOX|AUTOCHECKBOX)\s+'
                     + RC_STRING + r'\s*,\s*(-?\w+)', re.M)


def dialogs(path, table):
    templates = {}
    text = read(path)
    for name, header, body in re.findall(r'^(\w+)\s+DIALOGEX\b(.*?)^BEGIN\n(.*?)^END', text, re.M | re.S):
        template_id = resolve(name, table, path)
        caption = re.search(r'^CAPTION\s+' + RC_STRING, header, re.M)
        controls = {}
        for _kind, value, token in CONTROL.findall(body):
            control_id = resolve(token, table, path)
            key = control_id
            while key in controls:  # unnamed controls (-1) repeat
                key = (key, len(controls))
            controls[key] = unquote(value)
        templates[template_id] = {'caption': unquote(caption.group(1)) if caption else None, 'controls': controls}
    return templates


def placeholders(text):
    return PLACEHOLDER.findall(NUMBERED_PLACEHOLDER.sub('', text)) + sorted(NUMBERED_PLACEHOLDER.findall(text))


def has_access_key(text):
    return ACCESS_KEY.search(text) is not None


def compare_text(where, english, translated):
    if placeholders(english) != placeholders(translated):
        fault('%s: placeholders %s, English has %s' % (where, placeholders(translated), placeholders(english)))
    if has_access_key(english) != has_access_key(translated):
        fault('%s: access key %s, English %s' % (where, 'present' if has_access_key(translated) else 'missing',
                                                    'has one' if has_access_key(english) else 'has none'))
    for marker in ('<l>', '</l>'):
        if english.count(marker) != translated.count(marker):
            fault('%s: %d "%s", English has %d' % (where, translated.count(marker), marker, english.count(marker)))
    if re.match(r'https?://', english) and english != translated:
        fault('%s: web address "%s" differs from English "%s"' % (where, translated, english))


def check_access_keys(where, texts):
    seen = {}
    for control, text in texts:
        for key in ACCESS_KEY.findall(text):
            key = key.lower()
            if key in seen:
                fault('%s: access key "%s" of %s also used by %s' % (where, key, control, seen[key]))
            seen[key] = control


def check_resources(resource_dir, languages):
    table = symbols(resource_dir)
    english_strings = string_table(os.path.join(resource_dir, 'strings_en.rc.in'), table)
    english_dialogs = dialogs(os.path.join(resource_dir, 'wizard_en.rc'), table)
    shared = {i for i in english_strings if i // 16 not in ENGLISH_ONLY_BLOCKS}
    for dialog_id, dialog in english_dialogs.items():
        check_access_keys('en dialog %d' % dialog_id, dialog['controls'].items())
    for language in languages:
        if language == 'en':
            continue
        strings_path = os.path.join(resource_dir, 'strings_%s.rc.in' % language)
        wizard_path = os.path.join(resource_dir, 'wizard_%s.rc' % language)
        for path in (strings_path, wizard_path):
            if not os.path.exists(path):
                fault('%s: missing' % path)
        if faults and not (os.path.exists(strings_path) and os.path.exists(wizard_path)):
            continue
        strings = string_table(strings_path, table)
        for string_id in sorted(shared - strings.keys()):
            fault('%s string %d: missing' % (language, string_id))
        for string_id in sorted(strings.keys() - shared):
            why = 'kept in English only' if string_id // 16 in ENGLISH_ONLY_BLOCKS else 'not in English'
            fault('%s string %d: %s' % (language, string_id, why))
        for string_id in sorted(shared & strings.keys()):
            where = '%s string %d' % (language, string_id)
            compare_text(where, english_strings[string_id], strings[string_id])
            english = english_strings[string_id]
            if '@QRT_BANNER_DIGEST_en@' in english and strings[string_id] != '@QRT_BANNER_DIGEST_%s@' % language:
                fault('%s: the digest of another language' % where)
        translated = dialogs(wizard_path, table)
        for dialog_id in sorted(english_dialogs.keys() - translated.keys()):
            fault('%s dialog %d: missing' % (language, dialog_id))
        for dialog_id in sorted(translated.keys() - english_dialogs.keys()):
            fault('%s dialog %d: not in English' % (language, dialog_id))
        for dialog_id in sorted(english_dialogs.keys() & translated.keys()):
            english, other = english_dialogs[dialog_id], translated[dialog_id]
            where = '%s dialog %d' % (language, dialog_id)
            if (english['caption'] is None) != (other['caption'] is None):
                fault('%s: caption present in only one of English and this language' % where)
            ids = set(english['controls'])
            if ids != set(other['controls']):
                fault('%s: controls %s, English has %s' % (where, sorted(map(str, other['controls'])), sorted(map(str, ids))))
            for control in sorted(ids & set(other['controls']), key=str):
                compare_text('%s control %s' % (where, control), english['controls'][control], other['controls'][control])
            check_access_keys(where, other['controls'].items())


def page_texts(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        fault('%s: not well-formed: %s' % (path, error))
        return None
    if root.tag.split('}')[-1] != 'WixLocalization':
        fault('%s: the root element is not WixLocalization' % path)
    texts = {}
    for element in root:
        entry_id = element.get('Id')
        if entry_id is None:
            fault('%s: an element without Id' % path)
            continue
        if entry_id in texts:
            fault('%s: id %s twice' % (path, entry_id))
        texts[entry_id] = ''.join(element.itertext())
    return texts


def page_links(text):
    return [key or '' for key in PAGE_LINK.findall(text)]


def check_pages(folders, languages):
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if not name.endswith('_en.wxl'):
                continue
            page = name[:-len('_en.wxl')]
            english = page_texts(os.path.join(folder, name))
            if english is None:
                continue
            for language in languages:
                if language == 'en':
                    continue
                path = os.path.join(folder, '%s_%s.wxl' % (page, language))
                if not os.path.exists(path):
                    fault('%s: missing' % path)
                    continue
                texts = page_texts(path)
                if texts is None:
                    continue
                where = '%s_%s.wxl' % (page, language)
                if set(texts) != set(english):
                    fault('%s: ids %s missing, %s not in English' % (
                        where, sorted(set(english) - set(texts)), sorted(set(texts) - set(english))))
                for entry_id in sorted(set(texts) & set(english)):
                    compare_text('%s id %s' % (where, entry_id), english[entry_id], texts[entry_id])
                    if page_links(english[entry_id]) != page_links(texts[entry_id]):
                        fault('%s id %s: links %s, English has %s' % (
                            where, entry_id, page_links(texts[entry_id]), page_links(english[entry_id])))


def page_folders(root):
    folders = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders if name != 'test')
        if any(name.endswith('_en.wxl') for name in files):
            folders.append(folder)
    return folders


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--resources', required=True)
    parser.add_argument('--languages', required=True)
    parser.add_argument('--pages-under')
    args = parser.parse_args()
    languages = args.languages.replace(';', ' ').split()
    check_resources(args.resources, languages)
    check_pages(page_folders(args.pages_under) if args.pages_under else [], languages)
    for message in faults:
        print(message)
    print('%d languages checked, %d fault(s)' % (len(languages), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
