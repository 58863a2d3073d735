/*
 * Runs the shared receivables and payables window: the parties list, the chosen party's unpaid
 * invoices, the chosen invoice's payments and balance, and adding or removing a payment. A choice
 * flows from tCodigo through BuscarCodigo and cargarFacturas to cargarAbonos. txt(0) holds the
 * chosen invoice number, which every later step reads back. The SQL fragments come from the Diseno
 * and are completed here with quoted codes, the company code or a checked invoice number. A store
 * outcome whose commit is unconfirmed stays in pendiente_, and the next press of either button
 * resolves it first.
 */
#include "fCuentaBase.h"

#include "ListView.h"
#include "mFormularios.h"
#include "mListasCuentas.h"
#include "Dinero.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Only 1 to 9 digits pass: '12' passes, but '', '-3', '1.5' and '1234567890' do not. The number is
// placed unquoted into statements, and nine digits always fit a 32-bit integer.
bool EsNumeroFactura(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}$"));
    return re.match(texto).hasMatch();
}

}  // namespace

fCuentaBase::fCuentaBase(const Diseno& d) : d_(d)
{
    setupUi(this, d);
    // The designed size is kept for sizeHint, which showEvent uses as the sub-window's fixed size.
    diseno_ = size();

    // No key filter: the code reaches the statements through SqlStr.
    connect(tCodigo, &QLineEdit::textChanged, this, [this] { tCodigo_Change(); });
    // The list tells a click before its selection follows it: the clicked
    // row is selected first, so that the row chosen is the one shown.
    connect(lvwTerceros, &ListView::itemClick, this, [this](int fila) {
        lvwTerceros->select(fila);
        lvwTerceros_Click();
    });
    connect(lvwFacturas, &ListView::itemClick, this, [this](int fila) {
        lvwFacturas->select(fila);
        lvwFacturas_Click();
    });
    connect(bAdicionarAbono, &QPushButton::clicked, this, [this] { bAdicionarAbono_Click(); });
    connect(bEliminarAbono, &QPushButton::clicked, this, [this] { bEliminarAbono_Click(); });
    connect(bCerrar, &QPushButton::clicked, this, [this] { CerrarVentana(this); });
    // Esc is bound to Cerrar only when the Diseno asks for it.
    TeclasDeVentana(this, nullptr, d.cerrarCancela ? bCerrar : nullptr);

    // Load.
    cargarPendientes();
    // The frame caption is the Diseno's prefix followed by the current company name.
    fraTitulo->setTitle(d.marco + gNombreEmp);
}

void fCuentaBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A fixed border without minimise or maximise buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint;
        // Flags and size are set only when the sub-window's flags differ, so later shows leave it
        // as it is.
        if (sub->windowFlags() != f) {
            sub->setWindowFlags(f);
            sub->setFixedSize(sub->sizeHint());
        }
    }
}

void fCuentaBase::cargarPendientes()
{
    lvwTerceros->clear();
    // sqlPendientes ends just before the company code, which is appended unquoted.
    gSQL = d_.sqlPendientes + gCodigoEmp;
    // proveedores picks the filler that lists suppliers rather than customers.
    if (d_.proveedores)
        verproveedorespendientes(lvwTerceros, gSQL);
    else
        verclientespendientes(lvwTerceros, gSQL);
}

void fCuentaBase::cargarFacturas()
{
    lvwFacturas->clear();
    // Lists only this party's invoices of this company that are still 'Sin Cancelar', newest
    // first.
    gSQL = d_.sqlFacturas + SqlStr(tCodigo->text()) + QStringLiteral(" AND codigo_emp = ") + gCodigoEmp
           + QStringLiteral(" AND Estado = 'Sin Cancelar' Order By fecha DESC");
    verfacturaspendientes(lvwFacturas, gSQL);
    // The payments of txt(0) are reloaded, and its row is selected again if it is still listed.
    cargarAbonos();
    SeleccionarFactura();
}

void fCuentaBase::cargarAbonos()
{
    lvwAbonos->clear();
    const QString numero = txt[0]->text();
    // With no chosen invoice, or a number that is not plain digits, the payments list stays empty
    // and no query runs.
    if (numero.isEmpty() || !EsNumeroFactura(numero))
        return;
    gSQL = d_.sqlAbonos + QStringLiteral(" Where codigo_fac = ") + numero + QStringLiteral(" And codigo_emp = ") + gCodigoEmp
           + QStringLiteral(" Order By num_abono DESC");
    verabonos(lvwAbonos, gSQL);
}

void fCuentaBase::OlvidarFactura()
{
    txt[0]->clear();
    txt[2]->clear();
    txt[3]->clear();
    // The label goes back to its plain caption, without the invoice number that lvwFacturas_Click
    // appends.
    lcodigo_fac->setText(kValorAbonar);
    lvwAbonos->clear();
}

void fCuentaBase::BuscarCodigo()
{
    gSQL = d_.sqlBuscar + SqlStr(tCodigo->text());
    // A failed look-up forgets the listed invoices and the chosen one, while a code with no party
    // leaves everything as it was.
    if (!AbrirRecordset(gSQL)) {
        lvwFacturas->clear();
        OlvidarFactura();
        return;
    }
    if (gRecordset->RecordCount() < 1)
        return;
    // Another party: no invoice of the previous one stays chosen.
    lvwFacturas->clear();
    OlvidarFactura();
    cargarFacturas();
}

void fCuentaBase::tCodigo_Change()
{
    const QString codigo = tCodigo->text();
    // Nothing happens until the parties list is loaded and a code is typed. find answers below 1
    // when no row has that code.
    if (lvwTerceros->count() < 1 || codigo.isEmpty())
        return;
    const int fila = lvwTerceros->find(codigo);
    if (fila < 1)
        return;
    lvwTerceros->select(fila);
    BuscarCodigo();
}

void fCuentaBase::lvwTerceros_Click()
{
    // Row indexes start at 1; a value below 1 means no row is selected.
    const int fila = lvwTerceros->selectedIndex();
    if (fila < 1)
        return;
    // Choosing the party already in tCodigo would not change its text, so textChanged would not
    // fire. That case calls tCodigo_Change itself.
    const QString codigo = lvwTerceros->text(fila);
    // The party shown again: its invoices as stored now, none chosen.
    if (tCodigo->text() == codigo)
        tCodigo_Change();
    else
        tCodigo->setText(codigo);
    // However the party was reached, the payments list and the amount and balance boxes are
    // emptied.
    lvwAbonos->clear();
    txt[2]->clear();
    txt[3]->clear();
}

void fCuentaBase::lvwFacturas_Click()
{
    const int fila = lvwFacturas->selectedIndex();
    if (fila < 1)
        return;
    const QString numero = lvwFacturas->text(fila);
    txt[0]->setText(numero);
    // For invoice 57 the label shows the kValorAbonar caption followed by ' 57'.
    lcodigo_fac->setText(kValorAbonar + QLatin1Char(' ') + numero);
    cargarAbonos();
    // A listed number that is not plain digits gets no balance query, and the balance box is
    // emptied.
    if (!EsNumeroFactura(numero)) {
        txt[3]->clear();
        return;
    }
    // sqlSaldo ends just before the invoice number, which was checked above and is appended
    // unquoted.
    gSQL = d_.sqlSaldo + numero + QStringLiteral(" And codigo_emp = ") + gCodigoEmp;
    // A failed query leaves the balance box as it was; a query with no row empties it.
    if (AbrirRecordset(gSQL)) {
        if (gRecordset->RecordCount() > 0)
            txt[3]->setText(gRecordset->Fields(QStringLiteral("saldo")).Text());
        else
            txt[3]->clear();
    }
}

int fCuentaBase::FilaFactura() const
{
    const QString numero = txt[0]->text();
    if (numero.isEmpty())
        return 0;
    // Scans rows 1 to count and returns the first exact match.
    for (int i = 1; i <= lvwFacturas->count(); ++i)
        if (lvwFacturas->text(i) == numero)
            return i;
    return 0;
}

void fCuentaBase::SeleccionarFactura()
{
    // The exact number: invoice 1 must not select invoice 12. No row looks
    // chosen unless it is, and with no current row left either, a click on
    // any row chooses it.
    if (const int fila = FilaFactura()) {
        lvwFacturas->select(fila);
        return;
    }
    lvwFacturas->setCurrentIndex(QModelIndex());
    lvwFacturas->clearSelection();
}

void fCuentaBase::MostrarGuardado()
{
    // cargarFacturas reloads the invoices and their payments; the amount box is emptied after
    // that.
    cargarFacturas();
    txt[2]->clear();
    // A closed invoice is no longer 'Sin Cancelar' and drops out of the list. FilaFactura then
    // gives 0 and the choice is forgotten; otherwise the click handler reloads the invoice's
    // balance.
    if (FilaFactura())
        lvwFacturas_Click();
    else
        OlvidarFactura();
}

QString fCuentaBase::NombreDeCaja(const QLineEdit* caja) const
{
    // Only txt(4) and txtFecha_vencimiento are passed. txt(4) is named by lbl(4) and the other box
    // by lbl(3), with colons removed and spaces trimmed.
    return (caja == txt[4] ? lbl[4] : lbl[3])->text().remove(QLatin1Char(':')).trimmed();
}

bool fCuentaBase::ValidarAbono()
{
    // The checks run in order and stop at the first failure, each with its own message: party,
    // invoice, dates, amount format, sign, zero, and amount against balance.
    if (tCodigo->text().isEmpty() || lvwFacturas->count() < 1) {
        MsgBox(d_.sinTercero, MsgStyle::Exclamation);
        return false;
    }
    if (txt[0]->text().isEmpty() || txt[3]->text().isEmpty()) {
        MsgBox(QStringLiteral("Seleccione la factura a aplicar el abono"), MsgStyle::Exclamation);
        return false;
    }
    QStringList sinFecha;
    // Both dates are checked before any message, so a single message names every bad box, joined
    // by ' y en '.
    for (QLineEdit* caja : {txt[4], txtFecha_vencimiento})
        if (!ParseDate(caja->text().trimmed()).isValid())
            sinFecha << QLatin1Char('\'') + NombreDeCaja(caja) + QLatin1Char('\'');
    if (!sinFecha.isEmpty()) {
        MsgBox(QStringLiteral("Ingrese una fecha válida en ") + sinFecha.join(QStringLiteral(" y en ")), MsgStyle::Exclamation);
        // After the message both date boxes are reset to today, even the one that was valid.
        const QString hoy = FormatDate(QDate::currentDate());
        txt[4]->setText(hoy);
        txtFecha_vencimiento->setText(hoy);
        return false;
    }
    const QString texto = txt[2]->text().trimmed();
    // A sign is read apart so that "-5" gets the message about the amount.
    if (texto.startsWith(QLatin1Char('-')) && Dinero::Leer(texto.mid(1))) {
        MsgBox(QStringLiteral("El valor del abono debe ser mayor que cero"), MsgStyle::Exclamation);
        return false;
    }
    const std::optional<Dinero> valor = Dinero::Leer(texto);
    if (!valor) {
        MsgBox(QStringLiteral("Verifique el valor del abono"), MsgStyle::Exclamation);
        return false;
    }
    // A zero amount such as '0.00' reads as money but is refused here.
    if (valor->centavos() <= 0) {
        MsgBox(QStringLiteral("El valor del abono debe ser mayor que cero"), MsgStyle::Exclamation);
        return false;
    }
    // The listed balance is turned into Dinero so both sides compare in the same units. A payment
    // equal to the balance is allowed.
    if (Dinero::De(Val(txt[3]->text())) < *valor) {
        MsgBox(QStringLiteral("El valor del Abono no puede ser mayor al Saldo"), MsgStyle::Exclamation);
        return false;
    }
    return true;
}

bool fCuentaBase::Informar(const ResultadoAbono& r, const QString& numero, const QString& boton, const QString& marca,
                           const UnidadPendiente::Trabajo& trabajo)
{
    const QString factura = QStringLiteral("La factura ") + numero;
    switch (r.estado) {
    // Both outcomes stored the payment; Cancelada also closed the invoice.
    case EstadoAbono::Hecho:
    case EstadoAbono::Cancelada:
        return true;
    case EstadoAbono::ValorInvalido:
        MsgBox(QStringLiteral("El valor del abono debe ser mayor que cero"), MsgStyle::Exclamation);
        break;
    case EstadoAbono::NoExiste:
        MsgBox(factura + QStringLiteral(" ya no existe"), MsgStyle::Exclamation);
        break;
    case EstadoAbono::Anulada:
        MsgBox(factura + QStringLiteral(" está anulada y no admite abonos"), MsgStyle::Exclamation);
        break;
    case EstadoAbono::YaCancelada:
        MsgBox(factura + QStringLiteral(" ya está cancelada"), MsgStyle::Exclamation);
        break;
    case EstadoAbono::SaldoInsuficiente:
        MsgBox(QStringLiteral("El valor del Abono no puede ser mayor al Saldo"), MsgStyle::Exclamation);
        break;
    case EstadoAbono::AbonoNoExiste:
        MsgBox(QStringLiteral("El abono ") + QString::number(r.num_abono) + QStringLiteral(" de la factura ") + numero
                   + QStringLiteral(" ya no existe"),
               MsgStyle::Exclamation);
        break;
    case EstadoAbono::PrimerAbono:
        MsgBox(QStringLiteral("No es posible eliminar el primer abono. Anule o elimine la Factura para realizar el procedimiento."),
               MsgStyle::Information);
        break;
    case EstadoAbono::Error:
        // When pendiente_ keeps the unit, no error is shown, and the next button press resolves
        // it.
        if (pendiente_.Retener(marca, trabajo))
            break;
        ControlErrores();
        MsgBox(QStringLiteral("Error en el evento Click del comando ") + boton + QStringLiteral(" del formulario ")
               + d_.formulario);
        break;
    }
    return false;
}

bool fCuentaBase::GuardarAbono()
{
    const QString numero = txt[0]->text();
    // ValidarAbono has already parsed this text; value_or only covers a call made without that
    // check.
    const double valor = Dinero::Leer(txt[2]->text()).value_or(Dinero()).valor();
    const QString marca = NuevaMarca();
    // The mark tags the store work so that pendiente_ can later find out whether it was committed.
    const ResultadoAbono r = AbonarFactura(d_.tablas, numero, valor, ParseDate(txt[4]->text().trimmed()),
                                           ParseDate(txtFecha_vencimiento->text().trimmed()), marca);
    // The %1 in the description stands beside the invoice number, which is the next member.
    const UnidadPendiente::Trabajo trabajo{QStringLiteral("el abono de ") + txt[2]->text().trimmed()
                                               + QStringLiteral(" a la factura %1"),
                                           numero, false, bAdicionarAbono->text()};
    if (!Informar(r, numero, QStringLiteral("bAdicionarAbono"), marca, trabajo))
        return false;
    // Only a successfully stored payment that closed the invoice gets this message; the invoice
    // leaves the list on the next reload.
    if (r.estado == EstadoAbono::Cancelada)
        MsgBox(QStringLiteral("La factura ha sido cancelada y será removida del listado de Facturas pendientes"),
               MsgStyle::Information);
    return true;
}

bool fCuentaBase::EliminarAbono(qint16 num_abono, double valor)
{
    const QString numero = txt[0]->text();
    const QString marca = NuevaMarca();
    const UnidadPendiente::Trabajo trabajo{QStringLiteral("la eliminación del abono ") + QString::number(num_abono)
                                               + QStringLiteral(" de la factura %1"),
                                           numero, true, bEliminarAbono->text()};
    // Informar reports the outcome and keeps the unit when the commit is unconfirmed; nothing else
    // is shown here.
    return Informar(QuitarAbonoFactura(d_.tablas, numero, num_abono, valor, marca), numero, QStringLiteral("bEliminarAbono"), marca,
                    trabajo);
}

void fCuentaBase::closeEvent(QCloseEvent* e)
{
    // pendiente_ is told of the close before the widget closes.
    pendiente_.AlCerrar();
    QWidget::closeEvent(e);
}

void fCuentaBase::ResolverPendiente()
{
    // The amount and invoice are read first, because MostrarGuardado empties the amount box.
    const QString valor = txt[2]->text();
    const QString factura = txt[0]->text();
    const DestinoMarca d = pendiente_.Resolver();
    // An unknown outcome changes nothing on screen.
    if (d.estado == DestinoMarca::Estado::Desconocido)
        return;
    MostrarGuardado();
    if (d.estado == DestinoMarca::Estado::NoGuardada && txt[0]->text() == factura)
        txt[2]->setText(valor);
}

void fCuentaBase::bAdicionarAbono_Click()
{
    // A payment whose commit went unconfirmed: no other before it is known.
    if (pendiente_.activa()) {
        ResolverPendiente();
        return;
    }
    if (!ValidarAbono())
        return;
    const double valor = Dinero::Leer(txt[2]->text()).value_or(Dinero()).valor();
    // The new balance shown is EnCentavos of balance minus payment; for example, 100 minus 30.50
    // shows 69.50.
    const double nuevo = EnCentavos(Val(txt[3]->text()) - valor);
    if (MsgBox(QStringLiteral("Abono = '") + txt[2]->text() + QStringLiteral("' Nuevo Saldo = '") + NumText(nuevo)
                   + QStringLiteral("'. Desea continuar?"),
               MsgStyle::Question)
        != MsgResult::Yes)
        return;
    // GuardarAbono reports its own failures, so its return value is not needed here.
    GuardarAbono();
    // Unconfirmed: the lists stay as they were until the store answers.
    if (!pendiente_.activa())
        MostrarGuardado();
}

void fCuentaBase::bEliminarAbono_Click()
{
    if (pendiente_.activa()) {
        ResolverPendiente();
        return;
    }
    if (lvwAbonos->count() < 1) {
        MsgBox(QStringLiteral("Seleccione la Factura"), MsgStyle::Information);
        return;
    }
    // With no payment selected, row 1 is taken, which is the newest because cargarAbonos lists by
    // num_abono descending.
    const int fila = qMax(1, lvwAbonos->selectedIndex());
    const QString numText = lvwAbonos->text(fila);
    // The first payment is refused before any store work.
    if (numText == QLatin1String("1")) {
        MsgBox(QStringLiteral("No es posible eliminar el primer abono. Anule o elimine la Factura para realizar el procedimiento."),
               MsgStyle::Information);
        return;
    }
    bool ok = false;
    const int num = numText.toInt(&ok);
    // num_abono is a qint16, so only 1 to 32767 pass; anything else returns without a message.
    if (!ok || num < 1 || num > 32767)
        return;
    // Column 1 of the payment row holds its amount.
    const double valor = Val(lvwAbonos->subItem(fila, 1));
    // The balance of the chosen invoice as listed; the box when it is not.
    const int factura = FilaFactura();
    const double saldo = factura ? Val(lvwFacturas->subItem(factura, 3)) : Val(txt[3]->text());
    // For example, a listed balance of 69.50 plus a payment of 30.50 gives 100.00 in the question.
    const double nuevo = EnCentavos(saldo + valor);
    if (MsgBox(QStringLiteral("Si elimina el abono, el nuevo saldo será igual a '") + NumText(nuevo)
                   + QStringLiteral("'. Desea continuar?"),
               MsgStyle::Question)
        != MsgResult::Yes)
        return;
    EliminarAbono(qint16(num), valor);
    if (!pendiente_.activa())
        MostrarGuardado();
}
