// The focus as a keyboard user meets it.
#pragma once

#include <QStringList>
#include <QWidget>

namespace foco {

// The controls Tab visits in w, by objectName, read from the focus chain
// (the edit box inside a combo stands for its combo).
QStringList ordenDeTab(QWidget* w);

}  // namespace foco
