// Fixtures of the catalog tests at the windows: a workspace standing in for
// the main window, typed keys, the Tab order and a window's controls.
#pragma once

#include "Catalogos.h"
#include "Foco.h"
#include "mVentanas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <memory>

namespace fx {

// The main window's workspace: child windows open in it and their
// activation is what reloads a list.
struct Escritorio {
    std::unique_ptr<QMdiArea> area{new QMdiArea};
    Escritorio();
    ~Escritorio();
    void activar(QWidget* w);
};

// Types text character by character as key events, accented letters too.
void teclas(QWidget* w, const QString& texto);

using foco::ordenDeTab;

template <class W>
W* hijo(QWidget* w, const QString& nombre)
{
    W* c = w->findChild<W*>(nombre);
    if (!c)
        qFatal("no control %s", qPrintable(nombre));
    return c;
}

}  // namespace fx
