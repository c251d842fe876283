// Localisation of the installer's pages. A page calls loader.start(options) at the end of its
// body; the loader asks the host for the locale, reads "<page>_<locale>.wxl" (WiX localisation
// XML) beside the page and puts each text into the element with the same id, while the element
// "root" stays hidden. In a text, "&" before a letter marks the access key, and "[label]" or
// "[#key|label]" becomes a link to options.links["_"] or options.links[key], reported to the
// host as the event "a" with the URL. ECMAScript 5 only.
var loader = (function () {
    var LOAD_LIMIT_MS = 5000;
    var WAIT_MS = 10;

    function pageBaseName() {
        var address = String(window.location.href).split('#')[0].split('?')[0];
        var name = address.substring(address.lastIndexOf('/') + 1);
        var dot = name.lastIndexOf('.');
        return dot > 0 ? name.substring(0, dot) : name;
    }

    // Reads `file` asynchronously and calls done(text), or done(null) when it cannot be read.
    // The wait yields to the page's event loop between checks: a loop that only called delay
    // would keep the request from ever completing.
    function read(file, done) {
        var request = new XMLHttpRequest();
        var started = new Date().getTime();
        try {
            request.open('GET', file, true);
            request.send(null);
        } catch (refused) {
            done(null);
            return;
        }
        function check() {
            if (request.readyState === 4) {
                var ok = (request.status === 0 || (request.status >= 200 && request.status < 300)) &&
                    request.responseText;
                done(ok ? request.responseText : null);
                return;
            }
            if (new Date().getTime() - started > LOAD_LIMIT_MS) {
                request.abort();
                done(null);
                return;
            }
            host.delay(WAIT_MS);
            window.setTimeout(check, 0);
        }
        check();
    }

    function textOf(node) {
        return node.textContent !== undefined ? node.textContent : node.text;
    }

    // [{ id, text }] of a WixLocalization document, in document order; null when it is none.
    function parse(xml) {
        var xmlDocument = new DOMParser().parseFromString(xml, 'text/xml');
        var root = xmlDocument.documentElement;
        if (!root || root.nodeName !== 'WixLocalization') {
            return null;
        }
        var entries = [];
        for (var node = root.firstChild; node; node = node.nextSibling) {
            if (node.nodeType === 1 && node.getAttribute('Id')) {
                entries.push({ id: node.getAttribute('Id'), text: textOf(node) });
            }
        }
        return entries;
    }

    function escapeAttribute(text) {
        return String(text).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    }

    // The first "&" before a letter or digit (not an HTML entity such as &nbsp;) marks the
    // access key: { html, key }. "&&" stands for a plain "&".
    function markAccessKey(text) {
        var entity = /^&(#[0-9]+|#x[0-9a-fA-F]+|[a-zA-Z][a-zA-Z0-9]*);/;
        var html = '';
        var key = null;
        for (var i = 0; i < text.length; i++) {
            var c = text.charAt(i);
            if (c !== '&') {
                html += c;
                continue;
            }
            var rest = text.substring(i);
            var next = text.charAt(i + 1);
            if (next === '&') {
                html += '&amp;';
                i++;
            } else if (entity.test(rest)) {
                html += c;
            } else if (key === null && /[A-Za-z0-9]/.test(next)) {
                key = next;
                html += '<u class="accesskey">' + next + '</u>';
                i++;
            } else {
                html += '&amp;';
            }
        }
        return { html: html, key: key };
    }

    // "[label]" and "[#key|label]" as anchors to "#" that keep the real URL in data-url.
    function markLinks(html, links) {
        return html.replace(/\[(?:#([^|\]]*)\|)?([^\]]*)\]/g, function (whole, key, label) {
            var name = key || '_';
            if (!links || !Object.prototype.hasOwnProperty.call(links, name)) {
                host.log('WARNING', 'no link URL for "' + name + '" in ' + pageBaseName());
                return label;
            }
            return '<a href="#" class="link" data-url="' + escapeAttribute(links[name]) + '">' + label + '</a>';
        });
    }

    function wireLinks(element) {
        var anchors = element.getElementsByTagName('a');
        for (var i = 0; i < anchors.length; i++) {
            if (anchors[i].getAttribute('data-url') !== null) {
                anchors[i].onclick = onLinkClick;
            }
        }
    }

    function onLinkClick(event) {
        host.notify('a', this.getAttribute('data-url'));
        if (event && event.preventDefault) {
            event.preventDefault();
        }
        return false;
    }

    function applyEntry(entry, links) {
        if (entry.id === 'lang') {
            return;
        }
        if (entry.id === 'title') {
            document.title = entry.text;
            host.setWindowProp('title', entry.text);
            return;
        }
        var element = document.getElementById(entry.id);
        if (!element) {
            host.log('WARNING', 'no element with id "' + entry.id + '" in ' + pageBaseName());
            return;
        }
        var marked = markAccessKey(entry.text);
        element.innerHTML = markLinks(marked.html, links);
        if (marked.key !== null) {
            element.accessKey = marked.key;
        }
        wireLinks(element);
    }

    function focusLastButton() {
        var buttons = document.getElementsByTagName('button');
        if (buttons.length > 0) {
            try {
                buttons[buttons.length - 1].focus();
            } catch (hidden) {
                // a button that cannot take the focus (hidden) keeps the page usable
            }
        }
    }

    function setRootVisible(visible) {
        var root = document.getElementById('root');
        if (root) {
            root.style.visibility = visible ? 'visible' : 'hidden';
        }
    }

    // Loads the texts of `locale`, or of "en" when that locale's file cannot be read.
    function loadTexts(locale, done) {
        var file = pageBaseName() + '_' + locale + '.wxl';
        read(file, function (text) {
            var entries = text === null ? null : parse(text);
            if (entries !== null) {
                done(entries);
            } else if (locale !== 'en') {
                host.log('WARNING', 'cannot read ' + file + ', using English');
                loadTexts('en', done);
            } else {
                host.log('ERROR', 'cannot read ' + file);
                done([]);
            }
        });
    }

    // options.links: the page's URLs by key ("_" for links without a key);
    // options.ready(): called once the texts are in place.
    function start(options) {
        var settings = options || {};
        setRootVisible(false);
        loadTexts(host.getLocale(), function (entries) {
            try {
                for (var i = 0; i < entries.length; i++) {
                    applyEntry(entries[i], settings.links);
                }
            } finally {
                setRootVisible(true);
            }
            focusLastButton();
            if (settings.ready) {
                settings.ready();
            }
        });
    }

    return {
        start: start,
        parse: parse,
        markAccessKey: markAccessKey
    };
}());
