// The input boxes of a record window, as one indexed array.
#pragma once

#include <QString>
#include <QVector>

class QWidget;

using BoxArray = QVector<QWidget*>;

// Text of a line edit, multi-line edit, combo box, label or button.
QString BoxText(const QWidget* box);
void SetBoxText(QWidget* box, const QString& text);

// A box the program fills and the clerk does not type in: read-only, in the
// face colour, no Tab stop (a click still reaches it, to copy). One look for
// every such box, so that a white box is one the clerk can type in.
void CajaDelPrograma(QWidget* box);
// The same for a box that a window locks and unlocks with its state.
void BloquearCaja(QWidget* box, bool bloqueada);
