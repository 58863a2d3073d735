/*
 * Builds a small fixed-size dialog with two buttons, each with a descriptive label beside it,
 * leading to the company and user administration window and to the invoice removal window. Each
 * button's handler first passes PuertaAdministrador and only then shows its target window with
 * this dialog as parent. Mostrar keeps a single instance: it does nothing while one is open,
 * reparents and centres it over the active window, runs the alMostrar hook from inside the modal
 * loop, and closes the instance after exec returns if it still exists.
 */
#include "fOpciones.h"

#include "mFormularios.h"
#include "Twips.h"
#include "fEmpresasUsuarios.h"
#include "fRetiroRegistros.h"
#include "mFuncionesCajas.h"
#include "mSesion.h"
#include "mVblesGlobales.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

fOpciones::fOpciones(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fOpciones"));
    setWindowTitle(QStringLiteral("Opciones y Parámetros de la Aplicación"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(6720, 1125));

    // Positions are in twips. Buttons sit at left 120 and labels at left 3690, so each label lies
    // to the right of its button in the same row (tops 120 and 600). With auto-default off, a
    // focused button does not become the dialog's default.
    auto boton = [this](const char* nombre, const QString& texto, int top) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        ColocarTw(b, 120, top, 3480, 420);
        return b;
    };
    auto etiqueta = [this](const char* nombre, const QString& texto, int top) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        l->setWordWrap(true);
        ColocarTw(l, 3690, top, 2940, 420);
        return l;
    };
    bAbrirEmpresasUsuarios = boton("bAbrirEmpresasUsuarios", QStringLiteral("Administrar Empresas-Sucursales y Usuarios"), 120);
    Label1 = etiqueta("Label1", QStringLiteral("Crea usuarios y empresas, define el método para el costeo del inventario"), 120);
    bAbrirRetiroRegistros = boton("bAbrirRetiroRegistros", QStringLiteral("Retirar / Eliminar Facturas"), 600);
    Label2 = etiqueta("Label2", QStringLiteral("Elimina facturas de la empresa seleccionada. "), 600);
    connect(bAbrirEmpresasUsuarios, &QPushButton::clicked, this, &fOpciones::bAbrirEmpresasUsuarios_Click);
    connect(bAbrirRetiroRegistros, &QPushButton::clicked, this, &fOpciones::bAbrirRetiroRegistros_Click);
}

void fOpciones::bAbrirEmpresasUsuarios_Click()
{
    if (!PuertaAdministrador())
        return;
    fEmpresasUsuarios::Mostrar(this);
}

void fOpciones::bAbrirRetiroRegistros_Click()
{
    if (!PuertaAdministrador())
        return;
    fRetiroRegistros::Mostrar(this);
}

void fOpciones::Mostrar()
{
    if (VentanaAbierta<fOpciones>())
        return;
    fOpciones& w = Ventana<fOpciones>();
    if (QWidget* dueno = QApplication::activeWindow()) {
        // Passing the current flags keeps the window a dialog. setParent with a parent alone would
        // reset its window flags.
        w.setParent(dueno->window(), w.windowFlags());
        const QRect r = dueno->window()->frameGeometry();
        // Centres over the owner's frame: a frame centred at (500,400) and a 448x75 dialog give a
        // top-left of (276,363).
        w.move(r.center() - QPoint(w.width() / 2, w.height() / 2));
    }
    // If the window is deleted during exec, the guard becomes null and CerrarVentana is skipped.
    QPointer<fOpciones> guard(&w);
    if (alMostrar)
        QTimer::singleShot(0, &w, [&w] { alMostrar(w); });
    w.exec();
    if (guard)
        CerrarVentana(guard);
}
