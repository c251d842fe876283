// What the removal pages share: lines of text that the program sends (version names from the
// registry, never markup), rows that show or hide, and the pages' link table. ECMAScript 5 only.
var scrub = (function () {
    // The program's texts always go in as text, so that a name can never become markup.
    function appendText(parent, tagName, text) {
        var element = document.createElement(tagName);
        element.appendChild(document.createTextNode(String(text)));
        parent.appendChild(element);
        return element;
    }

    function hasClass(element, name) {
        return (' ' + element.className + ' ').indexOf(' ' + name + ' ') >= 0;
    }

    function setClass(element, name, on) {
        var classes = element.className ? element.className.split(/\s+/) : [];
        var kept = [];
        for (var i = 0; i < classes.length; i++) {
            if (classes[i] && classes[i] !== name) {
                kept.push(classes[i]);
            }
        }
        if (on) {
            kept.push(name);
        }
        element.className = kept.join(' ');
    }

    function show(id, visible) {
        var element = document.getElementById(id);
        if (element) {
            setClass(element, 'hidden', !visible);
        }
    }

    // The links of the removal pages: the applications warning opens the product's page (a
    // build setting, from quorscrub_links.js); the program's own links come back as events.
    function links(own) {
        var table = { apps: quorscrubLinks.apps };
        for (var key in own) {
            if (Object.prototype.hasOwnProperty.call(own, key)) {
                table[key] = own[key];
            }
        }
        return table;
    }

    return { appendText: appendText, hasClass: hasClass, setClass: setClass, show: show, links: links };
}());
