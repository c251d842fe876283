// The pages' bridge to the program. Each call goes to window.external when the page runs in the
// installer; elsewhere (a plain browser) it falls back: notify shows its arguments, getLocale
// answers "en", the others do nothing. ECMAScript 5 only: the installer's browser control runs
// no later language.
var host = (function () {
    var callers = [];

    // window.external[name](a0, a1, ...) for any number of arguments. The host's methods exist
    // only to be called, so they cannot be read and applied like script functions.
    function callerFor(count) {
        if (!callers[count]) {
            var list = [];
            for (var i = 0; i < count; i++) {
                list.push('a[' + i + ']');
            }
            callers[count] = new Function('e', 'n', 'a', 'return e[n](' + list.join(',') + ');');
        }
        return callers[count];
    }

    // { ok: true, value } when the host answered, { ok: false } when there is no such host.
    function call(name, args) {
        var external;
        try {
            external = window.external;
        } catch (ignored) {
            external = null;
        }
        if (!external) {
            return { ok: false };
        }
        try {
            return { ok: true, value: callerFor(args.length)(external, name, args) };
        } catch (missing) {
            return { ok: false };
        }
    }

    function toList(args) {
        return Array.prototype.slice.call(args);
    }

    return {
        // log([level,] texts...): level is "TRACE", "INFO", "WARNING" or "ERROR".
        log: function () {
            call('log', toList(arguments));
        },
        // notify(event, arguments...): "next", "back", "cancel", "a" (url) or a page's own event.
        notify: function () {
            var args = toList(arguments);
            if (!call('notify', args).ok) {
                window.alert('notify(' + args.join(', ') + ')');
            }
        },
        getLocale: function () {
            var answer = call('getLocale', []);
            return answer.ok && answer.value ? String(answer.value) : 'en';
        },
        // setWindowProp(name, values...): "title" (text), "size" (width, height), "closeButton" (0 or 1).
        setWindowProp: function () {
            call('setWindowProp', toList(arguments));
        },
        // Blocks the page (and the installer's UI thread) for the given milliseconds.
        delay: function (milliseconds) {
            call('delay', [milliseconds]);
        }
    };
}());
