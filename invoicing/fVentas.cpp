/*
 * Runs the sales-invoice window on top of fFacturaBase, which takes the Ventas tables and texts
 * from DatosVentas. The window adds the NCF choice: CargarComboNcf fills ComboNcf with "Manual"
 * (id 0) and the branch's ranges. ComboNcf_Click either writes and locks a range's NCF or opens an
 * empty box for typing, and NcfDeRango tells those two cases apart at apply time. bAplicar_Click
 * checks the invoice, asks for the cash in fRecibirDinero, stores through GuardarVenta and reacts
 * to each ResultadoAplicar state.
 */
#include "fVentas.h"

#include "fRecibirDinero.h"
#include "mFormularios.h"
#include "mCatalogos.h"
#include "mDestinoBusqueda.h"
#include "mDisplay.h"
#include "mFuncionesCajas.h"
#include "mNumeracionNCF.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Gives the base class the sales names: tables, the client columns, the messages, and
// EntradaArticulos as the stock movement for voiding, which matches the warning that voiding
// returns the articles to inventory.
DatosFactura DatosVentas()
{
    DatosFactura d;
    d.formulario = QStringLiteral("fVentas");
    d.caption = QStringLiteral("Factura de Venta");
    d.tabla = QStringLiteral("Ventas");
    d.tablaVista = QStringLiteral("VENTAS");
    d.terceros = QStringLiteral("CLIENTES");
    d.codigoTercero = QStringLiteral("codigo_cli");
    d.nombreTercero = QStringLiteral("cliente");
    d.detalles = QStringLiteral("Detalles_FacVen");
    d.abonos = QStringLiteral("Fact_xCobrar");
    d.consecutivo = QStringLiteral("consecutivo_venta");
    d.listado = QStringLiteral("ventas");
    d.confirmarAnular = QStringLiteral("Esta operación es irreversible, si continua se retornarán los articulos al inventario. Desea continuar?");
    d.stockAnular = EntradaArticulos();
    d.conceptoAnular = QStringLiteral("Factura De Venta Anulada ");
    d.origenAnular = OrigenMovimiento::VentaAnulada;
    d.yaAnulada = QStringLiteral(" ya estaba anulada: no se retornó nada al inventario");
    d.modoGlobal = &gModoFormulario;
    return d;
}

QString NcfRepetido(const QString& ncf)
{
    return QStringLiteral("El NCF ") + ncf + QStringLiteral(" ya está registrado en otra factura; la factura no se guardó.");
}

}  // namespace

using namespace factura;

fVentas::fVentas() : fFacturaBase(DatosVentas())
{
    setupUi(this);
    ConectarComun();
    // activated fires only on a user's pick, so code that calls setCurrentIndex does not reach
    // ComboNcf_Click; txt_Change and PasarAlNumero call it themselves.
    connect(ComboNcf, &QComboBox::activated, this, [this] { ComboNcf_Click(); });
    connect(bAbrirBuscarClientes, &QPushButton::clicked, this, [] { AbrirBuscarClientes(); });
    connect(bAbrirAdmArt, &QPushButton::clicked, this, [] { AbrirBuscarArticulos(); });
    connect(bFactura, &QPushButton::clicked, this, &fVentas::bFactura_Click);
    connect(bRecibo, &QPushButton::clicked, this, &fVentas::bRecibo_Click);
    TeclasDeVentana(this, nullptr, bCancelar);

    // The search dialogs hand their picked codes here while this window
    // holds a new sale not yet applied.
    RegistrarDestino(FacturaDestino::Venta, [this] { return gModoFormulario == 2 && nueva_; });
}

void fVentas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In the workspace the frame is the sub-window's: fixed, close box only.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const Qt::WindowFlags fijo = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowCloseButtonHint;
        // Flags are set only when they differ: setWindowFlags hides the sub-window, hence the show
        // after it, and the comparison keeps later shows from repeating that hide and show.
        if (sub->windowFlags() != fijo) {
            sub->setWindowFlags(fijo);
            sub->show();
        }
    }
}

// ---- opening ----

void fVentas::PrepararNueva()
{
    // A new invoice gets the NCF choice and an editable NCF box; PrepararVista hides the choice
    // for a stored invoice.
    Label25->show();
    ComboNcf->show();
    ComboNcf->setEnabled(true);
    Bloquear(txt[enc::Ncf], false);
}

// Writing the number reloads the NCF types, which replaces gRecordset: the
// stored row is read whole before any box is written.
void fVentas::PrepararVista()
{
    Label25->hide();
    ComboNcf->hide();
}

void fVentas::BloquearPropios()
{
    ComboNcf->setEnabled(false);
    bAbrirBuscarClientes->setEnabled(false);
}

// ---- header ----

void fVentas::txt_Change(int index)
{
    switch (index) {
    case enc::Numero:
        // A new number rebuilds the types and picks index 0, which is "Manual" whenever the query
        // found rows, so the NCF box is emptied and unlocked.
        CargarComboNcf();
        if (ComboNcf->count() > 0) {
            ComboNcf->setCurrentIndex(0);
            ComboNcf_Click();
        }
        break;
    case enc::Tercero:
        // A failed query clears name and phone, while a code with no matching row leaves them as
        // they were.
        gSQL = QStringLiteral("Select nombre_cli,telefono_cli From Clientes Where codigo_cli = ") + SqlStr(BoxText(txt[enc::Tercero]));
        if (!AbrirRecordset(gSQL)) {
            tNombre_cli->clear();
            tTelefono_cli->clear();
        } else if (gRecordset->RecordCount() > 0) {
            tNombre_cli->setText(gRecordset->Fields(QStringLiteral("nombre_cli")).Text());
            tTelefono_cli->setText(gRecordset->Fields(QStringLiteral("telefono_cli")).Text());
        }
        break;
    default:
        fFacturaBase::txt_Change(index);
        break;
    }
}

void fVentas::CargarComboNcf()
{
    ComboNcf->clear();
    gSQL = QStringLiteral("Select id,descripcion from ncfs Where id_sucursal = ") + SqlStr(gCodigoEmp);
    // With no range for the branch (gCodigoEmp) the combo stays empty, without even "Manual", and
    // IdNcfElegido then gives 0.
    if (!AbrirRecordset(gSQL) || gRecordset->RecordCount() < 1)
        return;
    ado::Recordset& rs = *gRecordset;
    // Item data holds the ncfs id; "Manual" holds 0, the value ComboNcf_Click treats as a
    // hand-typed NCF.
    ComboNcf->addItem(QStringLiteral("Manual"), 0);
    rs.MoveFirst();
    const long n = rs.RecordCount();
    // Reads exactly RecordCount rows using the shared gIndice; column 1 is the description shown,
    // column 0 the id kept as data.
    for (gIndice = 0; gIndice <= n - 1; ++gIndice) {
        ComboNcf->addItem(rs.Fields(1).Text(), rs.Fields(0).toInt());
        rs.MoveNext();
    }
}

qint16 fVentas::IdNcfElegido() const
{
    // No current item, as with an empty combo, counts as Manual.
    if (ComboNcf->currentIndex() < 0)
        return 0;
    return qint16(ComboNcf->currentData().toInt());
}

void fVentas::ComboNcf_Click()
{
    const qint16 id = IdNcfElegido();
    if (id == 0) {
        Bloquear(txt[enc::Ncf], false);
        SetBoxText(txt[enc::Ncf], QString());
        return;
    }
    double secuencia = 0;
    // GenerarNCF also fills secuencia, which VerificarRangoNCF checks against range id along with
    // a callback that empties the NCF box.
    gNCF = GenerarNCF(QStringLiteral("consecutivo"), id, &secuencia);
    Bloquear(txt[enc::Ncf], true);
    SetBoxText(txt[enc::Ncf], gNCF);
    // An empty NCF skips the range check.
    if (!gNCF.isEmpty())
        VerificarRangoNCF(secuencia, id, [this] { SetBoxText(txt[enc::Ncf], QString()); });
}

void fVentas::PasarAlNumero(const QString& numero)
{
    // The program moves on because another workstation took the number: the
    // NCF type chosen stays, with its next NCF. A number typed by hand goes
    // back to "Manual" (txt_Change).
    const qint16 id = IdNcfElegido();
    // The id is read before the base call, because writing a number through txt_Change rebuilds
    // the combo and selects Manual.
    fFacturaBase::PasarAlNumero(numero);
    const int elegido = id == 0 ? -1 : ComboNcf->findData(int(id));
    // Only above 0: index 0 is Manual and -1 means the range was not found after the reload, so
    // both keep Manual.
    if (elegido > 0) {
        ComboNcf->setCurrentIndex(elegido);
        ComboNcf_Click();
    }
}

bool fVentas::NcfDeRango() const
{
    const QString ncf = BoxText(txt[enc::Ncf]).trimmed();
    // E.g. a range chosen with "X12345678" in the box gives true; the same range with the box
    // cleared, or Manual with any text, gives false.
    return IdNcfElegido() != 0 && ncf.size() >= 8 && EsEntero(ncf.right(8));
}

// ---- line entry ----

QString fVentas::SqlArticulo() const
{
    // The statement ends at "= " so that the caller can append the code; the three sale prices
    // feed the price combo in PonerArticulo.
    return QStringLiteral("select descripcion_art,precio_venta1,precio_venta2,precio_venta3,impuesto,precio_compra,imagen_art From Articulos Where Articulos.CODIGO_ART = ");
}

void fVentas::PonerArticulo(ado::Recordset& rs)
{
    // Detail field 3 becomes a choice among the three sale prices with price 1 shown; field 4
    // takes the tax and field 6 the purchase price.
    txtDetalle[3]->clear();
    const QString p1 = rs.Fields(QStringLiteral("precio_venta1")).Text();
    txtDetalle[3]->addItems({p1, rs.Fields(QStringLiteral("precio_venta2")).Text(), rs.Fields(QStringLiteral("precio_venta3")).Text()});
    txtDetalle[3]->setEditText(p1);
    txtDetalle[4]->setEditText(rs.Fields(QStringLiteral("impuesto")).Text());
    txtDetalle[6]->setEditText(rs.Fields(QStringLiteral("precio_compra")).Text());
}

bool fVentas::StockAdmite(const QString& codigo)
{
    gSQL = QStringLiteral("select codigo_art, cantidad, stock_minimo from articulos where Articulos.CODIGO_ART like ") + SqlStr(codigo);
    // When VerificarStockMinimo returns true for this code and the line's quantity, the user is
    // asked and only Yes admits the line; false admits it at once.
    if (VerificarStockMinimo(gSQL, detalle_.linea().cantidad, codigo))
        return MsgBox(QStringLiteral("No existen más Artículos con este Código en el inventario, Desea registrar el pedido de todas formas?"),
                      MsgStyle::Question)
               == MsgResult::Yes;
    return true;
}

// ---- apply ----

bool fVentas::AdmiteAplicar()
{
    // A range's NCF is checked, and replaced when taken, as it is stored;
    // a typed one can only be refused, so before the cash is counted.
    const QString ncf = BoxText(txt[enc::Ncf]).trimmed();
    // Empty and range-built NCFs pass here; only a hand-typed NCF is looked up before the cash is
    // counted.
    if (ncf.isEmpty() || NcfDeRango())
        return true;
    switch (RevisarNcfTecleado(ncf)) {
    case NcfTecleado::Libre:
        return true;
    case NcfTecleado::Repetido:
        MsgBox(NcfRepetido(ncf), MsgStyle::Exclamation);
        return false;
    // Store leaves the switch and refuses the apply without a message here.
    case NcfTecleado::Store:
        break;
    }
    return false;
}

ResultadoAplicar fVentas::GuardarVenta(double saldo, const QString& marca)
{
    // Reads the boxes and list as a Factura and stores it with the chosen range id and whether the
    // NCF came from that range.
    const ResultadoAplicar a = AplicarVenta(LeerFactura(), saldo, IdNcfElegido(), NcfDeRango(), marca);
    if (a.estado != Resultado::Guardada)
        return a;
    // Only a stored sale shows its number and NCF, sends the total to the display, and warns once
    // for each consecutivo flag that came back false.
    MostrarGuardadoCon(a.numero, a.ncf);
    EnviarADisplay(TextoTotalDisplay(BoxText(txt[enc::Total])));
    if (!a.consecutivo)
        MsgBox(QStringLiteral("Verifique inmediatamente el consecutivo de la Factura a través de la sección 'Opciones y Parámetros'"));
    if (!a.consecutivoNcf)
        MsgBox(QStringLiteral("Verifique inmediatamente el consecutivo del NCF a través de la sección 'Opciones y Parámetros'"));
    return a;
}

bool fVentas::bAplicar_Click()
{
    fallo_ = false;
    // An apply whose commit went unconfirmed: no other before it is known.
    if (pendiente_.activa())
        return ResolverPendiente();
    // PrepararAplicar fills saldo and may refuse, in which case nothing is stored.
    double saldo = 0;
    if (!PrepararAplicar(saldo))
        return false;
    // The cash asked for is the smaller of total and abono: a total of 100 with an abono of 40
    // asks for 40, and with 150 it asks for 100; equal values ask for the total.
    const QString monto =
        Val(BoxText(txt[enc::Total])) > Val(BoxText(txt[enc::Abono])) ? BoxText(txt[enc::Abono]) : BoxText(txt[enc::Total]);
    // Blocks until the cash typed covers monto, since the dialog refuses to close while short; the
    // store below always follows.
    fRecibirDinero::Mostrar(monto, this);

    // A fresh marca for each attempt, which FalloAlAplicar receives when the store fails.
    const QString marca = NuevaMarca();
    const ResultadoAplicar r = GuardarVenta(saldo, marca);
    switch (r.estado) {
    case Resultado::Guardada:
        break;
    case Resultado::Fallo:
        return FalloAlAplicar(marca);
    case Resultado::NcfTomado:
        Detener();
        MsgBox(QStringLiteral("El NCF ") + BoxText(txt[enc::Ncf])
                   + QStringLiteral(" fue utilizado por otra estación de trabajo y la factura no se guardó. Se generó el siguiente "
                                    "NCF disponible: presione 'Aplicar' de nuevo."),
               MsgStyle::Exclamation);
        // Draws a new NCF from the same range so that the next Aplicar does not reuse the taken
        // one.
        ComboNcf_Click();
        return false;
    case Resultado::NcfAgotado:
        Detener();
        MsgBox(QStringLiteral("NCFs agotados, favor de aumentar el rango."));
        // An exhausted range leaves the NCF box empty.
        SetBoxText(txt[enc::Ncf], QString());
        return false;
    case Resultado::NcfManualRepetido:
        Detener();
        MsgBox(NcfRepetido(BoxText(txt[enc::Ncf])), MsgStyle::Exclamation);
        return false;
    case Resultado::ArticuloAusente:
        AvisarArticuloAusente(r.articulo);
        return false;
    }
    // Reached only for Guardada; every other state returns above.
    MarcarAplicada();
    return true;
}

void fVentas::bFactura_Click()
{
    // Previews open only once the sale is applied, which shows as bAplicar being disabled.
    if (bAplicar->isEnabled()) {
        MsgBox(QStringLiteral("Presione el comando 'Aplicar' para continuar"), MsgStyle::Exclamation);
        return;
    }
    Llamar(abrirVistaFactura, BoxText(txt[enc::Numero]));
}

void fVentas::bRecibo_Click()
{
    if (bAplicar->isEnabled()) {
        MsgBox(QStringLiteral("Presione el comando 'Aplicar' para continuar"), MsgStyle::Exclamation);
        return;
    }
    Llamar(abrirVistaRecibo, BoxText(txt[enc::Numero]));
}
