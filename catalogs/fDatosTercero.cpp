/*
 * Builds and runs the properties window that clients and suppliers share, from a Diseno. It has
 * nine boxes whose index is also the column index of the table row, a picture driven by box 8, and
 * Aceptar and Cancelar. Editar or Nuevo must run before Aceptar. They set the mode through modo_,
 * a reference to a value held by the constructing class, and they record in fila_ and cargado_ the
 * row and the box texts as loaded. Aceptar checks the boxes against that state, saves through
 * GuardarRevisado, and closes only on a completed save.
 */
#include "fDatosTercero.h"

#include "mFormularios.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

fDatosTercero::fDatosTercero(const Diseno& d, qint32& modo)
    : tabla_(d.tabla), sufijo_(d.sufijo), carpeta_(d.carpeta), modo_(modo)
{
    setObjectName(d.nombre);
    setWindowTitle(d.caption);
    setFixedSize(Tw(d.anchoTw), Tw(d.altoTw));

    Frame1 = new QGroupBox(d.frame, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 120, 120, 7770, 6255);

    for (int i = 0; i < 9; ++i) {
        QWidget* box;
        // Box 6 is the only multi-line box; Tab moves focus out of it instead of typing a tab.
        if (i == 6) {
            auto* notas = new QPlainTextEdit(Frame1);
            notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            notas->setTabChangesFocus(true);
            box = notas;
        } else {
            box = new QLineEdit(Frame1);
        }
        box->setObjectName(QStringLiteral("txt%1").arg(i));
        ColocarTw(box, d.pos[i][0], d.pos[i][1], d.pos[i][2], d.pos[i][3]);
        txt.append(box);

        auto* etiqueta = new QLabel(d.etiquetas[i], Frame1);
        etiqueta->setBuddy(box);
        etiqueta->adjustSize();
        // Example: a box at x=100 with a 60-pixel label puts the label at x=36; a box at x=30 pins
        // the label at x=2, where it may overlap the box.
        if (i == 6 || i == 7 || i == 0 || i == 8)  // labels above the box
            etiqueta->move(box->x(), box->y() - etiqueta->height() - 1);
        else
            etiqueta->move(qMax(2, box->x() - etiqueta->width() - 4), box->y() + 3);
    }
    // The date box takes what a date takes; the others pass the text filter.
    AjustarCajas(txt, tabla_, 0, [](int i, QWidget* box) { FiltrarTeclas(box, i == 0); });

    auto* codigo = static_cast<QLineEdit*>(txt[0]);
    // Box 2 follows every change of the code in box 0.
    connect(codigo, &QLineEdit::textChanged, this, [this](const QString& t) { SetBoxText(txt[2], t); });
    // Box 8 holds the picture's path, and each change of it reloads Imagen.
    connect(static_cast<QLineEdit*>(txt[8]), &QLineEdit::textChanged, this,
            [this](const QString& t) { CargarImagen(Imagen, t); });

    bBuscarImagen = new QPushButton(QStringLiteral("..."), Frame1);
    bBuscarImagen->setObjectName(QStringLiteral("bBuscarImagen"));
    // Placed just right of box 8 with a 2-pixel gap, at the same top.
    bBuscarImagen->setGeometry(txt[8]->x() + txt[8]->width() + 2, txt[8]->y(), Tw(255), Tw(315));
    connect(bBuscarImagen, &QPushButton::clicked, this, &fDatosTercero::BuscarImagen);

    // Made before Imagen and at the same place, so Imagen draws over it; while no picture is
    // loaded, the "Sin Imagen" text shows through.
    auto* sinImagen = new QLabel(QStringLiteral("Sin Imagen"), Frame1);
    sinImagen->setAlignment(Qt::AlignCenter);
    ColocarTw(sinImagen, d.imgLeft, d.imgTop, 2940, 2205);
    sinImagen->setFrameShape(QFrame::Box);
    Imagen = new QLabel(Frame1);
    Imagen->setObjectName(d.imagen);
    Imagen->setScaledContents(true);
    ColocarTw(Imagen, d.imgLeft, d.imgTop, 2940, 2205);

    bAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    ColocarTw(bAceptar, d.aceptar[0], d.aceptar[1], d.aceptar[2], d.aceptar[3]);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));
    ColocarTw(bCancelar, d.cancelar[0], d.cancelar[1], d.cancelar[2], d.cancelar[3]);
    connect(bAceptar, &QPushButton::clicked, this, &fDatosTercero::Aceptar);
    connect(bCancelar, &QPushButton::clicked, this, [this] { CerrarVentana(this); });
    for (auto* b : {bAceptar, bCancelar, bBuscarImagen})
        b->setAutoDefault(false);

    OrdenDeTabulacion({Controles(Frame1), {bAceptar, bCancelar}});
    // Whether Aceptar or Cancelar answers Enter comes from the Diseno.
    TeclasDeVentana(this, d.cancelarEsDefecto ? bCancelar : bAceptar, bCancelar);
}

void fDatosTercero::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A fixed border without minimise or maximise buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint;
        // The flags are set only while they differ, so later shows leave the subwindow alone; the
        // fixed size stops its border from being dragged.
        if (sub->windowFlags() != f) {
            sub->setWindowFlags(f);
            sub->setFixedSize(sub->sizeHint());
        }
    }
}

QString fDatosTercero::Sentencia(const QString& codigo) const
{
    // Aceptar uses this as the statement GuardarRevisado saves through.
    return QStringLiteral("Select * from ") + tabla_ + QStringLiteral(" where codigo_") + sufijo_ + QStringLiteral(" = ")
           + SqlStr(codigo);
}

void fDatosTercero::Nuevo()
{
    // Mode 2 marks a new record: Aceptar then checks the boxes against no loaded texts, and fila_
    // stays empty.
    modo_ = 2;
    fila_.clear();
    SetBoxText(txt[7], FormatDate(QDate::currentDate()));
    MostrarHija(this);
}

void fDatosTercero::Editar(const QString& codigo)
{
    // Shown before the load, so the window is on screen even when nothing is found.
    MostrarHija(this);
    gSQL = QStringLiteral("Select * From ") + tabla_ + QStringLiteral("  Where codigo_") + sufijo_ + QStringLiteral(" = ")
           + SqlStr(codigo);
    fila_.clear();
    if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0) {
        // Held here so that LeerFila reads this recordset whatever gRecordset points at after the
        // box writes.
        const ado::RecordsetPtr leido = gRecordset;
        for (gIndice = 0; gIndice <= txt.size() - 1; ++gIndice) {
            const int i = int(gIndice);
            // Field i goes to box i; boxes beyond the row's field count are emptied.
            SetBoxText(txt[i], i < gRecordset->FieldCount() ? gRecordset->Fields(i).Text() : QString());
        }
        fila_ = LeerFila(*leido);
    }
    // Writing a text a box already shows signals nothing: record it here.
    cargado_.clear();
    for (const QWidget* box : txt)
        cargado_.append(BoxText(box));
    // Set to 1 even when no row matched; in that case the boxes keep what they showed, and
    // cargado_ records it.
    modo_ = 1;
}

void fDatosTercero::Aceptar()
{
    // In edit mode the boxes are checked against their loaded texts; a new record is checked
    // against none.
    if (!CajasValidas(txt, tabla_, modo_ == 1 ? cargado_ : QStringList()))
        return;
    gSQL = Sentencia(BoxText(txt[0]));
    // Edit mode with the code typed over: the typed code must not pick
    // another stored record. The lock keeps the answer true until the save.
    RevisionGuardar revision;
    if (modo_ == 1 && BoxText(txt[0]) != cargado_.value(0))
        revision.otro = QStringLiteral("Select codigo_") + sufijo_ + QStringLiteral(" From ") + tabla_
                        + QStringLiteral(" Where codigo_") + sufijo_ + QStringLiteral(" = ") + SqlStr(BoxText(txt[0]));
    using Estado = ResultadoGuardar::Estado;
    switch (GuardarRevisado(LeerCajas(txt), gSQL, modo_, fila_, revision).estado) {
    case Estado::Guardado:
        // Only a completed save closes the window. A duplicate code is reported, and every other
        // outcome leaves the window open for another try.
        CerrarVentana(this);
        break;
    case Estado::Duplicado:
        RechazarCodigoDuplicado();
        break;
    case Estado::Movido:  // nothing here moves
    case Estado::Fallo:
        break;
    }
}

void fDatosTercero::BuscarImagen()
{
    const QString elegido = ElegirImagen(this, CarpetaImagenes(carpeta_));
    // An empty choice leaves box 8 as it was; a new path loads the picture through box 8's
    // textChanged connection.
    if (!elegido.isEmpty())
        SetBoxText(txt[8], elegido);
}
