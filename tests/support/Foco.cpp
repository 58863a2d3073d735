/*
 * Walks w's focus chain once around and keeps each Tab-reachable control inside w, by name.
 */
#include "Foco.h"

namespace foco {

QStringList ordenDeTab(QWidget* w)
{
    QStringList out;
    QWidget* x = w;
    do {
        x = x->nextInFocusChain();
        // The loop ends on coming back to w, which is never listed itself.
        if (x == w || !w->isAncestorOf(x) || !(x->focusPolicy() & Qt::TabFocus) || !x->isVisibleTo(w))
            continue;
        if (x->parentWidget() && x->parentWidget()->inherits("QComboBox"))
            continue;
        out << x->objectName();
    } while (x != w);
    return out;
}

}  // namespace foco
