/*
 * Implements what the invoice windows share, driven by a DatosFactura that names the tables,
 * captions and annulment rules. ConectarComun wires the header boxes, the line-entry combos and
 * the buttons; AbrirNueva or MostrarFactura then set new-entry or view mode, mirrored into the
 * global that DatosFactura points to. Lines are looked up, checked and held in detalle_, whose
 * mode (2 adding, 1 editing, 3 idle) decides which buttons work. Lines are then written into
 * lvwFactura, from which the totals are recomputed. Applying and annulling carry a mark, so an
 * unconfirmed commit is kept in pendiente_ and resolved on the next press.
 */
#include "fFacturaBase.h"

#include "Dinero.h"
#include "KeyFilter.h"
#include "ListView.h"
#include "MonthView.h"
#include "mFormularios.h"
#include "mDestinoBusqueda.h"
#include "mDisplay.h"
#include "mFuncionesCajas.h"
#include "mFunciones_listas.h"
#include "mNumeracionNCF.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace factura;

namespace factura {

void Bloquear(QWidget* box, bool bloqueado) { BloquearCaja(box, bloqueado); }

// Key filter for the discount and payment boxes. Digits and '.' pass unchanged, and any other
// code, such as '-' or ',', maps to 0.
int TeclaDinero(int code)
{
    if ((code >= '0' && code <= '9') || code == '.')
        return code;
    return 0;
}

// Whole numbers only: '12' passes, while '12.0' fails on its dot.
bool EsEntero(const QString& t) { return IsPlainNumber(t.trimmed(), false) && !t.contains(QLatin1Char('.')); }

}  // namespace factura

namespace {

// How the refusals of an amount past the largest name it.
QString DelMaximo()
{
    // The largest exact amount, kDineroMaximo, is shown in its own text form inside the message.
    return QStringLiteral("del máximo que el programa puede registrar con exactitud (") + kDineroMaximo.Texto()
           + QStringLiteral("). ");
}

}  // namespace

fFacturaBase::fFacturaBase(DatosFactura datos) : datos_(std::move(datos))
{
    // The object name and title come from DatosFactura, for example 'fCompras'.
    setObjectName(datos_.formulario);
    setWindowTitle(datos_.caption);
    // Only the minimise and maximise hints are removed; the close button stays.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// FormUnload does nothing here if closeEvent already ran it.
fFacturaBase::~fFacturaBase() { FormUnload(); }

// ---- wiring ----

void fFacturaBase::ConectarComun()
{
    for (int i = 0; i < enc::Columnas; ++i) {
        // Single-line and multi-line boxes emit different signals, and both call txt_Change with
        // the box's column index.
        if (auto* e = qobject_cast<QLineEdit*>(txt[i]))
            connect(e, &QLineEdit::textChanged, this, [this, i] { txt_Change(i); });
        else if (auto* p = qobject_cast<QPlainTextEdit*>(txt[i]))
            connect(p, &QPlainTextEdit::textChanged, this, [this, i] { txt_Change(i); });
        // Discount and payment take money keys only; every other box gets the text filter.
        if (i == enc::Descuento || i == enc::Abono)
            InstallKeyFilter(txt[i], TeclaDinero);
        else
            FiltrarTeclasTexto(txt[i]);
        txt[i]->installEventFilter(this);
    }
    // AjustarCajas receives the boxes together with the table name of this invoice kind.
    AjustarCajas(txt, datos_.tabla);
    // What the program fills in is not typed over: a user code typed here
    // would only fail in the store once the cash was taken.
    for (int i : {enc::FormaPago, enc::ValorNeto, enc::ImpuestoTotal, enc::Saldo, enc::Total, enc::Estado, enc::Empresa, enc::Usuario})
        Bloquear(txt[i], true);
    connect(cb3, &QComboBox::activated, this, [this] { cb3_Click(); });
    // The calendar opens at the due date in the box, or at today when the box holds no valid date.
    connect(bAbirCalendario, &QPushButton::clicked, this, [this] {
        const QDate d = ParseDate(BoxText(txt[enc::Vencimiento]));
        Calendario->setValue(d.isValid() ? d : QDate::currentDate());
        Calendario->show();
        Calendario->raise();
    });
    connect(Calendario, &MonthView::dateClick, this, [this](const QDate& d) {
        SetBoxText(txt[enc::Vencimiento], FormatDate(d));
        Calendario->hide();
    });

    // Each of combos 1 to 6 reports its edits to txtDetalle_Change, and combos 2 to 4 take numeric
    // keys only.
    for (int i = 1; i <= 6; ++i) {
        connect(txtDetalle[i], &QComboBox::editTextChanged, this, [this, i] { txtDetalle_Change(i); });
        if (i >= 2 && i <= 4)
            FiltrarTeclasNumero(txtDetalle[i]);
        KeepControlsOut(txtDetalle[i]);
    }
    // Focus loss and Enter on the code combo are handled in eventFilter.
    txtDetalle[1]->installEventFilter(this);
    connect(bAdicionarArticulo, &QPushButton::clicked, this, &fFacturaBase::bAdicionarArticulo_Click);
    connect(bActualizarArticulo, &QPushButton::clicked, this, &fFacturaBase::bActualizarArticulo_Click);
    connect(bOmitir, &QPushButton::clicked, this, &fFacturaBase::bOmitir_Click);
    connect(bEditarArticulo, &QPushButton::clicked, this, &fFacturaBase::bEditarArticulo_Click);
    connect(bEliminarArticulo, &QPushButton::clicked, this, &fFacturaBase::bEliminarArticulo_Click);
    connect(lvwFactura, &ListView::itemClick, this, &fFacturaBase::lvwFactura_ItemClick);

    connect(bAplicar, &QPushButton::clicked, this, [this] { bAplicar_Click(); });
    connect(bAceptar, &QPushButton::clicked, this, &fFacturaBase::bAceptar_Click);
    connect(bAnular, &QPushButton::clicked, this, [this] { bAnular_Click(); });
    connect(bCancelar, &QPushButton::clicked, this, &fFacturaBase::bCancelar_Click);
}

void fFacturaBase::RegistrarDestino(FacturaDestino f, std::function<bool()> enCaptura)
{
    // A search dialog writes a chosen party code into the party box, or a chosen article code into
    // the code combo, and moves the focus there. enCaptura decides whether it may write.
    DestinoBusqueda destino;
    destino.ventana = this;
    destino.enCaptura = std::move(enCaptura);
    destino.ponerTercero = [this](const QString& c) {
        SetBoxText(txt[enc::Tercero], c);
        txt[enc::Tercero]->setFocus();
    };
    destino.ponerArticulo = [this](const QString& c) {
        txtDetalle[1]->setEditText(c);
        txtDetalle[1]->setFocus();
    };
    RegistrarDestinoBusqueda(f, destino);
}

// ---- mode and closing ----

void fFacturaBase::setModo(qint32 m)
{
    // The global copy changes together with modo_.
    modo_ = m;
    *datos_.modoGlobal = m;
}

void fFacturaBase::FormUnload()
{
    // Unloading runs at most once, whether it starts from closeEvent or from the destructor.
    if (descargada_)
        return;
    descargada_ = true;
    if (datos_.olvidarNuevaAlCerrar)
        nueva_ = false;
    // Mode 0 is mirrored into the global as well.
    setModo(0);
    detalle_.Soltar();
}

void fFacturaBase::closeEvent(QCloseEvent* e)
{
    // pendiente_ is told of the close first, and then the window unloads.
    pendiente_.AlCerrar();
    FormUnload();
    QWidget::closeEvent(e);
}

bool fFacturaBase::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        // Losing focus on the code combo may start POS auto entry; losing it on the date box
        // validates the date.
        if (o == txtDetalle[1]) {
            txtDetalle1_LostFocus();
        } else if (o == txt[enc::Fecha]) {
            Calendario->hide();
            ValidarFecha();
        } else if (txt.contains(static_cast<QWidget*>(o))) {
            Calendario->hide();
        }
    } else if (e->type() == QEvent::KeyPress && o == txtDetalle[1]) {
        // A scanner ends each code with Enter.
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter is consumed only in POS mode; in manual mode the key goes on as usual.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && optModoPOS->isChecked()) {
            txtDetalle1_LostFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- opening ----

void fFacturaBase::AbrirNueva()
{
    // Window mode 2 is new entry, and the line entry starts idle at 3.
    setModo(2);
    detalle_.setModo(3);
    nueva_ = true;
    numero_.clear();
    PrepararNueva();
    const QString hoy = FormatDate(QDate::currentDate());
    SetBoxText(txt[enc::Fecha], hoy);
    SetBoxText(txt[enc::Vencimiento], hoy);
    SetBoxText(txt[enc::Empresa], gCodigoEmp);
    SetBoxText(txt[enc::Usuario], gCodigoUsu);
    // The proposed number comes from the counter named in DatosFactura. The store may still save
    // under another number, which MostrarGuardadoCon then announces.
    SetBoxText(txt[enc::Numero], NumText(ObtenerConsecutivo(datos_.consecutivo)));
    txt[enc::Tercero]->setFocus();
}

void fFacturaBase::MostrarFactura(const QString& numero)
{
    nueva_ = false;
    numero_.clear();
    PrepararVista();
    // The number is normalised before it enters the statement. Half-even rounding turns '12.5'
    // into 12 and '13.5' into 14.
    const QString n = NumText(RoundHalfEven(Val(numero)));
    const QString& f = datos_.tablaVista;
    const QString& t = datos_.terceros;
    const QString& c = datos_.codigoTercero;
    // Joins the invoice row with its party, for the current company. The invoice table's columns
    // come first, so box i takes column i.
    gSQL = QStringLiteral("Select ") + f + QStringLiteral(".*, ") + t + QLatin1Char('.') + c + QStringLiteral(" ")
           + QStringLiteral(" From ") + t + QStringLiteral(", ") + f + QStringLiteral(" Where ") + t + QLatin1Char('.') + c
           + QStringLiteral(" = ") + f + QLatin1Char('.') + c + QStringLiteral(" And ") + f + QStringLiteral(".codigo_fac = ") + n
           + QStringLiteral(" And ") + f + QStringLiteral(".codigo_emp = ") + gCodigoEmp;
    if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0) {
        // The boxes' change handlers replace gRecordset.
        QStringList valores;
        for (gIndice = 0; gIndice < int(enc::Columnas); ++gIndice)
            valores << gRecordset->Fields(int(gIndice)).Text();
        for (int i = 0; i < enc::Columnas; ++i)
            SetBoxText(txt[i], valores[i]);
        // numero_ is set only when the invoice was found; while it is empty, Anular is disabled
        // below.
        numero_ = valores[enc::Numero];
    }
    // Mode 3 is viewing: the line entry is disabled, Aceptar and Aplicar are off, and Cancelar
    // becomes Cerrar.
    setModo(3);
    fraArticulo->setEnabled(false);
    bAnular->show();
    bAceptar->setEnabled(false);
    bCancelar->setText(QStringLiteral("Cerrar"));
    bAplicar->setEnabled(false);
    if (BoxText(txt[enc::Estado]) == QLatin1String("Anulada") || numero_.isEmpty())
        bAnular->setEnabled(false);
    BloquearEncabezado();
    // The lines are loaded after the header, from this kind's detail table.
    CargarDetalleFactura(lvwFactura,
                         QStringLiteral("select codigo_fac,codigo_emp,codigo_art,descripcion_art,cantidad,valor_unitario,impuesto,SubTotal,precio_compra_det ")
                             + QStringLiteral("From ") + datos_.detalles + QStringLiteral(" Where codigo_fac = ") + n
                             + QStringLiteral(" And codigo_emp = ") + gCodigoEmp);
}

void fFacturaBase::BloquearEncabezado()
{
    // Every header box except the notes is locked, so notes can still be typed before an
    // annulment.
    for (int i = 0; i < enc::Columnas; ++i)
        Bloquear(txt[i], i != enc::Notas);
    cb3->setEnabled(false);
    // BloquearPropios lets the derived window lock its own extra controls.
    BloquearPropios();
    bAbirCalendario->setEnabled(false);
    Calendario->hide();
}

// ---- header ----

void fFacturaBase::txt_Change(int index)
{
    switch (index) {
    case enc::FormaPago:
        // The payment-type combo mirrors the locked box's text.
        cb3->setEditText(BoxText(txt[enc::FormaPago]));
        break;
    case enc::Descuento: {
        // A discount change recomputes the total and balance from net, tax, discount and payment.
        const CajasSaldo c = SeguirDescuento(BoxText(txt[enc::ValorNeto]), BoxText(txt[enc::ImpuestoTotal]),
                                             BoxText(txt[enc::Descuento]), BoxText(txt[enc::Abono]));
        SetBoxText(txt[enc::Total], c.total);
        SetBoxText(txt[enc::Saldo], c.saldo);
        break;
    }
    case enc::Abono:
        // A payment change moves only the balance; the total stays.
        SetBoxText(txt[enc::Saldo], SeguirAbono(BoxText(txt[enc::Total]), BoxText(txt[enc::Abono])));
        break;
    case enc::Estado:
        // An invoice read as annulled can be neither annulled again nor accepted.
        if (BoxText(txt[enc::Estado]) == QLatin1String("Anulada")) {
            bAnular->setEnabled(false);
            bAceptar->setEnabled(false);
        }
        break;
    case enc::Empresa:
        // The company name is looked up by the global company code, not by the box text.
        gSQL = QStringLiteral("Select nombre_emp From empresas Where codigo_emp = ") + gCodigoEmp;
        if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0)
            lEmpresaSeleccionada->setText(gRecordset->Fields(QStringLiteral("nombre_emp")).Text());
        break;
    case enc::Usuario:
        gSQL = QStringLiteral("Select nombre_usu From usuarios Where codigo_usu = ") + SqlStr(BoxText(txt[enc::Usuario]));
        if (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0)
            lUsuarioOperador->setText(gRecordset->Fields(QStringLiteral("nombre_usu")).Text());
        break;
    default:
        break;
    }
}

void fFacturaBase::cb3_Click() { SetBoxText(txt[enc::FormaPago], cb3->currentText()); }

void fFacturaBase::ValidarFecha()
{
    // validandoFecha_ stops a second message while the first one is shown and the focus is moved
    // back.
    if (validandoFecha_)
        return;
    if (ParseDate(BoxText(txt[enc::Fecha])).isValid())
        return;
    validandoFecha_ = true;
    MsgBox(QStringLiteral("Ingrese una fecha válida"), MsgStyle::Exclamation);
    txt[enc::Fecha]->setFocus();
    // The box is reset to today after the focus has returned to it.
    SetBoxText(txt[enc::Fecha], FormatDate(QDate::currentDate()));
    validandoFecha_ = false;
}

void fFacturaBase::CalcularTotales()
{
    // LimpiarCamposDetalle also empties the totals boxes. With no lines, net and tax therefore
    // stay empty, while the other totals are written from MostrarTotales.
    LimpiarCamposDetalle();
    const CajasTotales c = MostrarTotales(LineasDeLista(lvwFactura));
    if (lvwFactura->count() > 0) {
        SetBoxText(txt[enc::ValorNeto], c.neto);
        SetBoxText(txt[enc::ImpuestoTotal], c.impuesto);
    }
    SetBoxText(txt[enc::Descuento], c.descuento);
    SetBoxText(txt[enc::Abono], c.abono);
    SetBoxText(txt[enc::Saldo], c.saldo);
    SetBoxText(txt[enc::Total], c.total);
}

bool fFacturaBase::FacturaYaRegistrada()
{
    const QString numero = BoxText(txt[enc::Numero]).trimmed();
    // The number goes into statements as it stands: only a whole number may.
    if (!EsEntero(numero)) {
        MsgBox(QStringLiteral("Verifique el Código de la factura"));
        // True means the caller should stop: either the number is bad, or it was replaced by the
        // next one.
        return true;
    }
    gSQL = QStringLiteral("Select codigo_fac From ") + datos_.tabla + QStringLiteral(" Where codigo_fac = ") + numero
           + QStringLiteral(" and codigo_emp = ") + gCodigoEmp;
    // A failed query is treated as a free number.
    if (!AbrirRecordset(gSQL))
        return false;
    if (gRecordset->RecordCount() < 1) {
        txtDetalle[1]->setFocus();
        return false;
    }
    if (MsgBox(QStringLiteral("El número de factura ") + BoxText(txt[enc::Numero])
                   + QStringLiteral("  ya esta registrado en el inventario, Desea intentar el siguiente número disponible?"),
               MsgStyle::ExclamationQuestion, datos_.caption)
        == MsgResult::Yes) {
        // For example, if 57 is taken and the clerk answers Yes, 58 goes into the box; it is
        // checked again on the next attempt.
        PasarAlNumero(NumText(Val(numero) + 1));
        txtDetalle[1]->setFocus();
        return true;
    }
    return false;
}

void fFacturaBase::PasarAlNumero(const QString& numero) { SetBoxText(txt[enc::Numero], numero); }

bool fFacturaBase::ValidarDatosRequeridos()
{
    // Number, party name, date and payment type are required. The party name comes from the
    // derived window's box.
    if (!BoxText(txt[enc::Numero]).isEmpty() && !NombreTercero()->text().isEmpty() && !BoxText(txt[enc::Fecha]).isEmpty()
        && !BoxText(txt[enc::FormaPago]).isEmpty())
        return true;
    MsgBox(QStringLiteral("Ingrese los datos requeridos marcados con asterisco (*)"), MsgStyle::Exclamation);
    return false;
}

// The invoice is read without its lines, because the list is passed as nullptr, for the initial
// payment record.
void fFacturaBase::RegistrarAbonoInicial(const QString& numero)
{
    ::RegistrarAbonoInicial(FacturaDe(txt, nullptr), numero, datos_.abonos, gCodigoEmp);
}

// The store works on an invoice built from the header boxes and the lines in lvwFactura.
Factura fFacturaBase::LeerFactura() const { return FacturaDe(txt, lvwFactura); }

void fFacturaBase::EnviarADisplay(const QString& mensaje) { ::EnviarADisplay(mensaje); }

// ---- line entry ----

void fFacturaBase::txtDetalle_Change(int index)
{
    // Actualizar is usable only while adding (2) or editing (1).
    const qint32 m = detalle_.modo();
    bActualizarArticulo->setEnabled(m == 2 || m == 1);
    if (index == 1) {
        const QString codigo = txtDetalle[1]->currentText();
        // Every edit of the code forgets the previous find, so a changed code must be found again.
        encontrado_ = false;
        if (codigo.isEmpty())
            return;
        gSQL = SqlArticulo() + SqlStr(codigo);
        if (!AbrirRecordset(gSQL)) {
            bActualizarArticulo->setEnabled(false);
            return;
        }
        // The recordset is kept as its own pointer, so the reads below do not depend on gRecordset
        // staying the same.
        ado::RecordsetPtr rs = gRecordset;
        // With no match, encontrado_ stays false and the boxes are left untouched.
        if (rs->RecordCount() < 1)
            return;
        QString imagen;
        Err.Clear();
        // Trap runs the fills and reports whether they finished; the article counts as found only
        // when they did.
        const bool ok = Trap([&] {
            tDescripcion_art->setText(rs->Fields(QStringLiteral("descripcion_art")).Text());
            // Quantity starts at 1, and PonerArticulo then fills the price columns for this
            // invoice kind.
            txtDetalle[2]->setEditText(QStringLiteral("1"));
            PonerArticulo(*rs);
            imagen = rs->Fields(QStringLiteral("imagen_art")).Text();
        });
        if (ok) {
            encontrado_ = true;
            codigoEncontrado_ = codigo;
            // A bad picture is recorded in Err after the find, so it is reported without undoing
            // the find.
            if (!CargarImagen(ImgArticulo, imagen))
                Err.Set(ado::err::InvalidPicture, QStringLiteral("Imagen no válida"));
        }
        // When ControlErrores returns false, a message naming this window follows.
        if (!ControlErrores())
            MsgBox(QStringLiteral("Error en la rutina txtDetalle_Change en el formulario ") + datos_.formulario);
    } else if (index >= 2 && index <= 4) {
        // Edits of quantity, unit value or rate recompute the subtotal in column 5.
        const double q = Val(txtDetalle[2]->currentText());
        const double p = Val(txtDetalle[3]->currentText());
        const double r = Val(txtDetalle[4]->currentText());
        txtDetalle[5]->setEditText(NumText(SubTotalLinea(q, p, r)));
    }
}

void fFacturaBase::HabilitarControlesDetalle(qint32 modo)
{
    // Mode 3 (idle) enables the list and its buttons; any other mode enables only Actualizar and
    // Omitir.
    const bool idle = modo == 3;
    lvwFactura->setEnabled(idle);
    bAdicionarArticulo->setEnabled(idle);
    bEditarArticulo->setEnabled(idle);
    bEliminarArticulo->setEnabled(idle);
    bActualizarArticulo->setEnabled(!idle);
    bOmitir->setEnabled(!idle);
    if (idle)
        CalcularTotales();
}

void fFacturaBase::LimpiarCamposDetalle()
{
    for (int i = 1; i <= 6; ++i) {
        // The cost combo also loses its list entries.
        if (i == 3)
            txtDetalle[3]->clear();
        txtDetalle[i]->setEditText(QString());
    }
    ImgArticulo->clear();
    // This loop depends on the header columns ValorNeto through Total being consecutive in enc.
    for (int i = enc::ValorNeto; i <= enc::Total; ++i)
        SetBoxText(txt[i], QString());
    tDescripcion_art->clear();
}

bool fFacturaBase::LeerEntrada(LineaFactura& l) const
{
    // LeerLinea turns the seven texts into a line and answers false when they cannot be read.
    return LeerLinea(txtDetalle[1]->currentText(), tDescripcion_art->text(), txtDetalle[2]->currentText(),
                     txtDetalle[3]->currentText(), txtDetalle[4]->currentText(), txtDetalle[5]->currentText(),
                     txtDetalle[6]->currentText(), l);
}

bool fFacturaBase::LeerDetalleArticulo()
{
    LineaFactura l;
    if (!LeerEntrada(l))
        return false;
    detalle_.setLinea(l);
    return true;
}

bool fFacturaBase::LineaEnDinero()
{
    LineaFactura l;
    if (!LeerEntrada(l))
        return true;  // the caller refuses it
    const QString maximo = QLatin1Char(' ') + DelMaximo();
    // RevisarLinea checks the line against the lines already listed, so a line may fit on its own
    // yet push the invoice total past the maximum.
    switch (RevisarLinea(l, LineasDeLista(lvwFactura))) {
    case FallaLinea::Ninguna:
        return true;
    case FallaLinea::Negativa:
        MsgBox(QStringLiteral("La cantidad, el valor unitario y el impuesto de la línea no pueden ser negativos"),
               MsgStyle::Exclamation);
        txtDetalle[2]->setFocus();
        return false;
    case FallaLinea::ImporteMaximo:
        MsgBox(QStringLiteral("El importe de la línea pasa") + maximo + QStringLiteral("Revise la cantidad y el valor unitario."),
               MsgStyle::Exclamation);
        txtDetalle[2]->setFocus();
        return false;
    case FallaLinea::TotalMaximo:
        MsgBox(QStringLiteral("Con esta línea el total de la factura pasaría") + maximo
                   + QStringLiteral("Registre los demás artículos en otra factura."),
               MsgStyle::Exclamation);
        txtDetalle[2]->setFocus();
        return false;
    }
    return false;
}

void fFacturaBase::AgregarArticuloALista()
{
    AgregarLineaALista(lvwFactura, detalle_.linea());
    // The line entry returns to idle, which also recomputes the totals.
    detalle_.setModo(3);
    // The customer display shows the subtotal and description of the line just added.
    EnviarADisplay(TextoLineaDisplay(txtDetalle[5]->currentText(), tDescripcion_art->text()));
    HabilitarControlesDetalle(3);
}

void fFacturaBase::bAdicionarArticulo_Click()
{
    // Adding starts a fresh entry in mode 2.
    detalle_.setModo(2);
    HabilitarControlesDetalle(2);
    LimpiarCamposDetalle();
    // The button just disabled itself; without this the focus would fall on
    // the next enabled box (the notes) and the code typed would land there.
    if (!enAuto_)
        txtDetalle[1]->setFocus();
}

void fFacturaBase::bActualizarArticulo_Click()
{
    // The invoice number is checked first, and a taken or bad number stops the line.
    if (FacturaYaRegistrada())
        return;
    const QString codigo = txtDetalle[1]->currentText();
    const auto sinCodigo = [this] {
        MsgBox(QStringLiteral("Ingrese Código del articulo y Cantidad"));
        txtDetalle[1]->setFocus();
    };
    if (codigo.isEmpty() || txtDetalle[2]->currentText().isEmpty()) {
        sinCodigo();
        return;
    }
    // A code the look-up did not find would take the description and price
    // left in the row by another article. A look-up the store failed is
    // tried again, with the quantity the clerk typed meanwhile.
    const auto buscado = [&] { return encontrado_ && codigo.compare(codigoEncontrado_, Qt::CaseInsensitive) == 0; };
    if (!buscado()) {
        const QString cantidad = txtDetalle[2]->currentText();
        txtDetalle_Change(1);
        if (buscado())
            txtDetalle[2]->setEditText(cantidad);
    }
    if (!buscado()) {
        sinCodigo();
        return;
    }
    if (!ValidarDatosRequeridos())
        return;
    const qint32 m = detalle_.modo();
    // In manual mode, a code already listed is refused while adding; editing, or the POS option,
    // lets it through.
    if (optModoManual->isChecked() && ExisteEnListView(lvwFactura, codigo) && m == 2) {
        MsgBox(QStringLiteral("El Artículo ya está registrado en el pedido, seleccione 'Ingreso Modo Auto' para no recibir este mensaje"),
               MsgStyle::Plain, datos_.caption);
        return;
    }
    // Nothing is stored unless the entry is adding or editing.
    if (m != 2 && m != 1)
        return;
    // The money limits are checked before the kind's own checks and before the line is read into
    // detalle_.
    if (!LineaEnDinero())
        return;
    if (!LineaAdmitida() || !LeerDetalleArticulo()) {
        sinCodigo();
        return;
    }
    // StockAdmite sees the line just read into detalle_.
    if (StockAdmite(codigo))
        AgregarArticuloALista();
}

void fFacturaBase::bOmitir_Click()
{
    // Editing removed the row from the list, so omitting puts the held line back unchanged.
    if (detalle_.modo() == 1)
        AgregarArticuloALista();
    detalle_.setModo(3);
    HabilitarControlesDetalle(3);
}

void fFacturaBase::lvwFactura_ItemClick(int position)
{
    if (position < 1 || position > lvwFactura->count())
        return;
    // Clicking a row switches to manual mode, so POS auto entry does not add the line again on
    // focus loss.
    optModoManual->setChecked(true);
    txtDetalle[1]->setEditText(lvwFactura->text(position));
    tDescripcion_art->setText(lvwFactura->subItem(position, 1));
    for (int i = 2; i <= 6; ++i)
        txtDetalle[i]->setEditText(lvwFactura->subItem(position, i));
    // The row's line is held in detalle_, ready for Editar, or for Omitir to restore it.
    LeerDetalleArticulo();
}

void fFacturaBase::bEditarArticulo_Click()
{
    const int i = lvwFactura->selectedIndex();
    if (i < 1 || txtDetalle[1]->currentText().isEmpty()) {
        MsgBox(QStringLiteral("seleccione el artículo a editar"));
        return;
    }
    // The row leaves the list at once. Actualizar then writes the edited line, or Omitir restores
    // the held one.
    lvwFactura->remove(i);
    detalle_.setModo(1);
    HabilitarControlesDetalle(1);
}

void fFacturaBase::bEliminarArticulo_Click()
{
    const int i = lvwFactura->selectedIndex();
    if (i < 1 || txtDetalle[1]->currentText().isEmpty()) {
        MsgBox(QStringLiteral("seleccione el artículo a eliminar"));
        return;
    }
    // Only an explicit No cancels; any other answer deletes the row.
    if (MsgBox(QStringLiteral("esta seguro?"), MsgStyle::Question) == MsgResult::No)
        return;
    lvwFactura->remove(i);
    detalle_.setModo(3);
    HabilitarControlesDetalle(3);
}

void fFacturaBase::txtDetalle1_LostFocus()
{
    // Auto entry runs only in POS mode, for an enabled, non-empty code combo, and never while it
    // is already running.
    if (enAuto_ || !optModoPOS->isChecked() || txtDetalle[1]->currentText().isEmpty() || !txtDetalle[1]->isEnabled())
        return;
    enAuto_ = true;
    const QString codigo = txtDetalle[1]->currentText();
    // bAdicionarArticulo_Click empties the code, so the code is put back before Actualizar looks
    // it up.
    bAdicionarArticulo_Click();
    txtDetalle[1]->setEditText(codigo);
    if (bActualizarArticulo->isEnabled())
        bActualizarArticulo_Click();
    // If Actualizar did not finish the line, Omitir sets the entry idle again.
    if (bOmitir->isEnabled())
        bOmitir_Click();
    enAuto_ = false;
}

// ---- apply ----

bool fFacturaBase::Detener()
{
    // The state box goes back to 'Nuevo', and returning false lets callers stop in a single
    // statement.
    SetBoxText(txt[enc::Estado], QStringLiteral("Nuevo"));
    return false;
}

bool fFacturaBase::PrepararAplicar(double& saldo)
{
    // Checks the window mode, line-entry mode and line count; the listado name goes into the
    // message.
    if (const auto aviso = RevisarEstadoAplicar({nueva_, *datos_.modoGlobal, detalle_.modo(), lvwFactura->count()},
                                                datos_.listado)) {
        MsgBox(aviso->texto, aviso->estilo);
        return false;
    }
    const CuentaAplicar c = CalcularAplicar(BoxText(txt[enc::ValorNeto]), BoxText(txt[enc::ImpuestoTotal]),
                                            BoxText(txt[enc::Descuento]), BoxText(txt[enc::Abono]));
    // Totals are recomputed from the boxes. Failures are reported in order: the maximum, then
    // money format (focusing the bad box), then a negative balance.
    if (c.falla == CuentaAplicar::Falla::Maximo) {
        MsgBox(QStringLiteral("El total de la factura pasa ") + DelMaximo()
                   + QStringLiteral("Registre los artículos en varias facturas."),
               MsgStyle::Exclamation);
        return false;
    }
    if (c.falla == CuentaAplicar::Falla::Dinero) {
        MsgBox(QStringLiteral("El descuento y el abono deben ser cantidades positivas escritas con punto decimal y "
                              "a lo sumo dos decimales"),
               MsgStyle::Exclamation);
        txt[c.caja]->setFocus();
        return false;
    }
    // saldo is filled even when the balance is negative, before that refusal.
    saldo = c.saldo;
    if (c.falla == CuentaAplicar::Falla::SaldoNegativo) {
        MsgBox(QStringLiteral("El saldo no puede dar resultados negativos"), MsgStyle::Exclamation);
        return false;
    }
    // Net and tax are rewritten in normal form only when they already hold text.
    if (!BoxText(txt[enc::ValorNeto]).isEmpty())
        SetBoxText(txt[enc::ValorNeto], NumText(c.neto));
    if (!BoxText(txt[enc::ImpuestoTotal]).isEmpty())
        SetBoxText(txt[enc::ImpuestoTotal], NumText(c.impuesto));
    SetBoxText(txt[enc::Total], NumText(c.total));
    SetBoxText(txt[enc::Saldo], NumText(c.saldo));

    // What the store would refuse is refused now, before any question.
    const RevisionAplicar rv = RevisarAplicar(LeerFactura(), datos_.terceros, datos_.codigoTercero);
    switch (rv.falla) {
    case RevisionAplicar::Falla::Ninguna:
        break;
    case RevisionAplicar::Falla::Fecha:
        MsgBox(QStringLiteral("Ingrese una fecha válida"), MsgStyle::Exclamation);
        txt[rv.caja]->setFocus();
        return false;
    case RevisionAplicar::Falla::SinTercero:
        MsgBox(QStringLiteral("Ingrese los datos requeridos marcados con asterisco (*)"), MsgStyle::Exclamation);
        return false;
    case RevisionAplicar::Falla::Store:
        // A store failure in the check returns without a message of its own here.
        return false;
    case RevisionAplicar::Falla::TerceroAusente:
        MsgBox(QStringLiteral("El ") + datos_.nombreTercero + QStringLiteral(" ") + rv.tercero
                   + QStringLiteral(" no está registrado; elíjalo de la lista de búsqueda"),
               MsgStyle::Exclamation);
        txt[enc::Tercero]->setFocus();
        return false;
    case RevisionAplicar::Falla::UsuarioAusente:
        MsgBox(QStringLiteral("El usuario ") + rv.usuario + QStringLiteral(" no está registrado en la empresa ") + gCodigoEmp,
               MsgStyle::Exclamation);
        return false;
    case RevisionAplicar::Falla::ArticuloAusente:
        AvisarArticuloAusente(rv.articulo);
        return false;
    }
    // AdmiteAplicar may still refuse before any question is asked.
    if (!AdmiteAplicar())
        return false;

    // The state box takes the state the balance gives, before the payment question.
    SetBoxText(txt[enc::Estado], c.estado());
    // When a balance is left, the clerk confirms the payment amount.
    if (saldo != 0) {
        if (MsgBox(QStringLiteral("Es correcto el abono a la factura por $ ") + BoxText(txt[enc::Abono]) + QStringLiteral(" ?"),
                   MsgStyle::Question)
            == MsgResult::No)
            return false;  // the state box keeps what the balance made it
    }
    // A taken number stops the apply, with the state back at 'Nuevo'.
    if (FacturaYaRegistrada()) {
        txt[enc::Numero]->setFocus();
        return Detener();
    }
    return true;
}

void fFacturaBase::AvisarArticuloAusente(const QString& codigo)
{
    // The state box goes back to 'Nuevo', since nothing was saved.
    SetBoxText(txt[enc::Estado], QStringLiteral("Nuevo"));
    MsgBox(QStringLiteral("El artículo ") + codigo
               + QStringLiteral(" ya no existe: otra estación de trabajo lo eliminó mientras se ingresaba esta factura, "
                                "y la factura no se guardó. Elimine esa línea de la factura, o registre el artículo de "
                                "nuevo, y presione 'Aplicar' otra vez."),
           MsgStyle::Exclamation);
}

// Delegates with this kind's table and the current company.
QString fFacturaBase::NumeroLibre(const QString& numero) const { return ::NumeroLibre(datos_.tabla, numero, gCodigoEmp); }

void fFacturaBase::MostrarGuardadoCon(const QString& numero, const QString& ncf)
{
    QStringList cambios;
    if (numero != BoxText(txt[enc::Numero]).trimmed()) {
        // The number box's handler would choose "Manual" and empty the NCF shown.
        const QSignalBlocker sin(txt[enc::Numero]);
        SetBoxText(txt[enc::Numero], numero);
        cambios << QStringLiteral("el número ") + numero;
    }
    // A changed NCF is shown in its box and added to the message.
    if (ncf != BoxText(txt[enc::Ncf]).trimmed()) {
        SetBoxText(txt[enc::Ncf], ncf);
        cambios << QStringLiteral("el NCF ") + ncf;
    }
    if (!cambios.isEmpty())
        MsgBox(QStringLiteral("Otra estación de trabajo tomó lo propuesto: la factura se guardó con ")
                   + cambios.join(QStringLiteral(" y ")) + QLatin1Char('.'),
               MsgStyle::Information, datos_.caption);
}

void fFacturaBase::MarcarAplicada()
{
    nueva_ = false;
    // numero_ now holds the saved number, which Anular uses.
    numero_ = BoxText(txt[enc::Numero]).trimmed();
    // Stored: the window now shows it, and no search dialog writes into it.
    setModo(3);
    // Every entry control is disabled and Anular is offered, as in viewing.
    bAceptar->setEnabled(false);
    bAplicar->setEnabled(false);
    bAnular->show();
    bAnular->setEnabled(true);
    bCancelar->setText(QStringLiteral("Cerrar"));
    txtDetalle[1]->setEnabled(false);
    for (QPushButton* b : {bAdicionarArticulo, bActualizarArticulo, bOmitir, bEditarArticulo, bEliminarArticulo})
        b->setEnabled(false);
    BloquearEncabezado();
}

void fFacturaBase::MostrarAplicada(const QString& numero)
{
    // The saved invoice is reloaded from the store, and then its total is sent to the display.
    MostrarFactura(numero);
    EnviarADisplay(TextoTotalDisplay(BoxText(txt[enc::Total])));
}

bool fFacturaBase::RetenerPendiente(Pendiente tipo, const QString& marca)
{
    // An apply is described by the number in the box, an annulment by numero_.
    const bool aplicar = tipo == Pendiente::Aplicar;
    if (!pendiente_.Retener(marca, {aplicar ? QStringLiteral("la factura %1") : QStringLiteral("la anulación de la factura %1"),
                                    aplicar ? BoxText(txt[enc::Numero]).trimmed() : numero_, true,
                                    aplicar ? QStringLiteral("Aplicar") : QStringLiteral("Anular")}))
        return false;
    // tipoPendiente_ is set only when the unit was kept, so ResolverPendiente knows what to show.
    tipoPendiente_ = tipo;
    return true;
}

bool fFacturaBase::ResolverPendiente()
{
    using Estado = DestinoMarca::Estado;
    const DestinoMarca d = pendiente_.Resolver();
    // Anything other than Guardada counts as a failure, so bAceptar will not offer to close.
    fallo_ = d.estado != Estado::Guardada;
    if (d.estado != Estado::Guardada)
        return false;
    if (tipoPendiente_ == Pendiente::Aplicar) {
        // The stored reference is the number the invoice was saved under.
        MostrarAplicada(d.referencia);
    } else {
        setModo(0);
        SetBoxText(txt[enc::Estado], QStringLiteral("Anulada"));
    }
    return true;
}

bool fFacturaBase::FalloAlAplicar(const QString& marca)
{
    // fallo_ keeps bAceptar from asking to close, and the state goes back to 'Nuevo'.
    fallo_ = true;
    Detener();
    // When pendiente_ cannot keep the unit, the error is reported as a failure of bAplicar.
    if (!RetenerPendiente(Pendiente::Aplicar, marca)) {
        ControlErrores();
        MsgBox(QStringLiteral("Error en el evento Click del comando bAplicar del formulario ") + datos_.formulario);
    }
    return false;
}

void fFacturaBase::bAceptar_Click()
{
    bAplicar_Click();
    // A failed store stops here and leaves the window open.
    if (fallo_)
        return;
    if (MsgBox(QStringLiteral("Cerrar la ventana?"), MsgStyle::Question) == MsgResult::Yes)
        CerrarVentana(this);
}

bool fFacturaBase::bAnular_Click()
{
    if (pendiente_.activa())
        return ResolverPendiente() && tipoPendiente_ == Pendiente::Anular;
    // Only an invoice with a stored whole number can be annulled.
    if (numero_.isEmpty() || !EsEntero(numero_))
        return false;
    // Annulled here or at another workstation: no question to answer.
    gSQL = QStringLiteral("Select Estado from ") + datos_.tablaVista + QStringLiteral(" Where codigo_fac = ") + numero_
           + QStringLiteral(" and codigo_emp = ") + gCodigoEmp;
    // The state is checked both in the box and in the store, so an annulment made at another
    // workstation is not repeated.
    if (BoxText(txt[enc::Estado]) == QLatin1String("Anulada")
        || (AbrirRecordset(gSQL) && gRecordset->RecordCount() > 0 && gRecordset->Fields(0).Text() == QLatin1String("Anulada"))) {
        MsgBox(QStringLiteral("La factura ") + numero_ + datos_.yaAnulada, MsgStyle::Exclamation);
        setModo(0);
        SetBoxText(txt[enc::Estado], QStringLiteral("Anulada"));
        bAnular->setEnabled(false);
        return false;
    }
    // Yes sends the clerk to the notes box, which stays editable, and Anular must be pressed
    // again.
    if (MsgBox(QStringLiteral("Desea Digitar en el campo Notas alguna otra información?"), MsgStyle::Question) == MsgResult::Yes) {
        txt[enc::Notas]->setFocus();
        return false;
    }
    if (MsgBox(datos_.confirmarAnular, MsgStyle::Question, datos_.caption) != MsgResult::Yes)
        return false;

    const QString n = numero_;
    const QString marca = NuevaMarca();
    // AnularFactura receives this kind's tables, stock movement, concept and origin, together with
    // the notes typed.
    const ResultadoAnular r =
        AnularFactura({datos_.tablaVista, datos_.detalles, datos_.stockAnular, datos_.conceptoAnular, datos_.origenAnular}, n,
                      BoxText(txt[enc::Notas]), marca);
    if (!r.ok) {
        // An unconfirmed commit is kept for the next press; otherwise the failure is reported.
        if (RetenerPendiente(Pendiente::Anular, marca))
            return false;
        ControlErrores();
        MsgBox(QStringLiteral("Error en el evento Click del comando bAnular del formulario ") + datos_.formulario);
        return false;
    }
    // An invoice deleted meanwhile disables Anular.
    if (!r.existe) {
        MsgBox(QStringLiteral("La factura ") + n + QStringLiteral(" ya no existe"), MsgStyle::Exclamation);
        bAnular->setEnabled(false);
        return false;
    }
    if (r.yaAnulada)
        MsgBox(QStringLiteral("La factura ") + n + datos_.yaAnulada, MsgStyle::Exclamation);
    setModo(0);
    SetBoxText(txt[enc::Estado], QStringLiteral("Anulada"));
    // True only when this call did the annulling; an invoice found already annulled gives false
    // after its message.
    return !r.yaAnulada;
}

void fFacturaBase::bCancelar_Click() { CerrarVentana(this); }
