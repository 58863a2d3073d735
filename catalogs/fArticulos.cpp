#include "fArticulos.h"

#include "mFormularios.h"
#include "mFuncionesCajas.h"
#include "mInventario.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

ComboConsulta::ComboConsulta(const QString& sql, bool entradaVacia, QWidget* parent)
    : QComboBox(parent), sql_(sql), entradaVacia_(entradaVacia)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void ComboConsulta::Rellenar()
{
    const QString escrito = currentText();
    clear();
    if (entradaVacia_)
        addItem(QString());
    if (AbrirRecordset(sql_)) {
        for (gRecordset->MoveFirst(); !gRecordset->Eof(); gRecordset->MoveNext())
            addItem(gRecordset->Fields(0).Text());
    }
    setCurrentIndex(-1);
    setEditText(escrito);
}

void ComboConsulta::showPopup()
{
    Rellenar();
    QComboBox::showPopup();
}

void ComboConsulta::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason || e->reason() == Qt::ShortcutFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                showPopup();
        });
}

namespace {
// The columns other workstations move: cost and stock.
constexpr int kCosto = 2, kCantidad = 7;
}  // namespace

fArticulos::fArticulos()
{
    setupUi(this);
    for (int i = 14; i <= 16; ++i) {
        ComboConsulta* c = cbNombre_prov[i];
        connect(c, &QComboBox::activated, this, [this, c, i](int) { SetBoxText(txt[i], c->currentText()); });
    }
    connect(cbUbicacion, &QComboBox::activated, this, [this](int) { SetBoxText(txt[13], cbUbicacion->currentText()); });
    for (QRadioButton* o : oTipo_Art)
        connect(o, &QRadioButton::clicked, this, [this, o] { SetBoxText(txt[17], o->text()); });
    connect(cbTipo_art, &QComboBox::activated, this, [this](int) { ElegirTipo(cbTipo_art->currentText()); });
    connect(bAceptar, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(bCancelar, &QPushButton::clicked, this, [this] {
        modoEdicion = 1;
        CerrarVentana(this);
    });
    connect(bBuscarImagen, &QPushButton::clicked, this, &fArticulos::BuscarImagen);

    // Change handlers. The boxes of numbers and dates take what their
    // columns take; the others pass the text filter.
    AjustarCajas(txt, QStringLiteral("ARTICULOS"), 0, [](int i, QWidget* box) { FiltrarTeclas(box, i == 0); });
    for (int i = 0; i < 18; ++i) {
        if (i == 10)
            continue;
        auto* box = static_cast<QLineEdit*>(txt[i]);
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (i >= 4 && i <= 6)
                Previsualizar(i);
            else if (i == 12)
                CargarImagen(Imagen_art, t);
            else if (i == 17) {
                for (QRadioButton* o : oTipo_Art)
                    if (t == o->text())
                        o->setChecked(true);
            }
        });
    }
    RecordarCargado();
    connect(static_cast<QLineEdit*>(txt[3]), &QLineEdit::editingFinished, this, [this] {
        for (int i = 4; i <= 6; ++i)
            Previsualizar(i);
    });
    for (int i = 4; i <= 6; ++i)
        Previsualizar(i);

    TeclasDeVentana(this, nullptr, bCancelar);
}

void fArticulos::Previsualizar(int i)
{
    const double p = Val(BoxText(txt[i]));
    const double r = Val(BoxText(txt[3]));
    tPrecioConImpuesto[i]->setText(NumText(RoundHalfEven(p + p * r / 100)));
}

void fArticulos::ElegirTipo(const QString& tipo)
{
    SetBoxText(txt[17], tipo);
    // A type picked from the list leaves no option selected.
    grupoTipo->setExclusive(false);
    for (QRadioButton* o : oTipo_Art)
        o->setChecked(false);
    grupoTipo->setExclusive(true);
}

void fArticulos::BuscarImagen()
{
    const QString elegido = ElegirImagen(this, CarpetaImagenes(QStringLiteral("Articulos")));
    if (!elegido.isEmpty())
        SetBoxText(txt[12], elegido);
}

void fArticulos::Nuevo()
{
    modoEdicion = 2;
    fila_.clear();
    SetBoxText(txt[11], FormatDate(QDate::currentDate()));
    MostrarHija(this);
}

void fArticulos::Editar(const QString& codigo)
{
    MostrarHija(this);
    gSQL = QStringLiteral("Select * From Articulos ") + QStringLiteral(" Where codigo_art = ") + SqlStr(codigo);
    fila_.clear();
    if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0) {
        const ado::RecordsetPtr leido = gRecordset;
        for (gIndice = 0; gIndice <= 17; ++gIndice) {
            const int i = int(gIndice);
            SetBoxText(txt[i], i < gRecordset->FieldCount() ? gRecordset->Fields(i).Text() : QString());
        }
        fila_ = LeerFila(*leido);
        // Cost and stock move with every invoice: the save compares them
        // only where the clerk typed them.
        for (int i : {kCosto, kCantidad})
            if (i < fila_.size())
                fila_[i].reset();
    }
    // Writing a text a box already shows signals nothing: record it here.
    RecordarCargado();
    modoEdicion = 1;
}

void fArticulos::RecordarCargado()
{
    for (int i = 0; i < 18; ++i)
        cargado_[i] = BoxText(txt[i]);
}

bool fArticulos::Guardar()
{
    const qint32 modo = modoEdicion;
    const QString codigo = BoxText(txt[0]);
    gSQL = QStringLiteral("Select * from ARTICULOS where codigo_art = ") + SqlStr(codigo);

    // The rate is a whole percentage and quantities are 16-bit: refuse what
    // a movement could not take. No quantity is typed below zero (the boxes
    // take no sign); a stock that sales took below zero, left as loaded, is
    // not looked at.
    const LimitesCajas limites{{3, {0, 99}}, {7, {0, 32767}}, {8, {0, 32767}}, {9, {0, 32767}}};
    QStringList cargado;
    if (modo == 1)
        cargado = QStringList(std::begin(cargado_), std::end(cargado_));
    if (!CajasValidas(txt, QStringLiteral("ARTICULOS"), cargado, 0, limites))
        return false;
    const qint16 inicial = modo == 2 ? qint16(BoxText(txt[7]).trimmed().toInt()) : 0;

    // A code typed over to another stored article must not rewrite it.
    // Stock and cost booked since the boxes were filled stay as stored
    // unless the user typed them; typed over a value that moved since,
    // they would undo another workstation's movement.
    RevisionGuardar revision;
    if (modo == 1) {
        if (codigo != cargado_[0])
            revision.otro = QStringLiteral("Select codigo_art From ARTICULOS Where codigo_art = ") + SqlStr(codigo);
        revision.actual = QStringLiteral("Select precio_compra,cantidad From ARTICULOS Where codigo_art = ") + SqlStr(codigo);
        revision.columnas = {kCosto, kCantidad};
        revision.cargado = cargado;
    }
    const double costo = Val(BoxText(txt[2]));
    const auto despues = [&](ado::Connection&) {
        if (modo == 2)
            MoverArticulo(codigo, inicial, costo, EntradaArticulos(), QStringLiteral("Inventario Inicial"),
                            OrigenMovimiento::InventarioInicial);
    };
    using Estado = ResultadoGuardar::Estado;
    switch (GuardarRevisado(LeerCajas(txt), gSQL, modo, fila_, revision, despues).estado) {
    case Estado::Guardado:
        break;
    case Estado::Duplicado:
        RechazarCodigoDuplicado();
        return false;
    case Estado::Movido:
        // Told as the error check tells a row another workstation changed.
        Err.Set(ado::err::Conflict, QStringLiteral("El costo o la cantidad cambió desde que se cargó"), ado::Fault::Changed);
        ControlErrores();
        return false;
    case Estado::Fallo:
        return false;
    }
    modoEdicion = 1;
    CerrarVentana(this);
    return true;
}
