#pragma once

// A wizard page that the final sequence walks through: shown modally, owned by the window that
// is active at the call.
class IDialog {
public:
    virtual ~IDialog() = default;
    // The page's end code: 1 Next, 1029 Back, 2 Cancel or Close, -1 when the page could not be
    // created (the last system error then tells why).
    virtual int show() = 0;
};
