/*
 * Runs the purchase invoice window on top of fFacturaBase. DatosCompras supplies the tables,
 * captions and annulment rules, and the overrides add the supplier look-up, the NCF checkbox and
 * the purchase line checks. Line entry follows the base flow: PonerArticulo fills the unit cost,
 * and StockAdmite asks the clerk before a line passes the stock maximum. Applying runs
 * PrepararAplicar and then AplicarCompra with a fresh mark. The result either marks the invoice
 * applied or hands the mark to FalloAlAplicar, so a commit that cannot be confirmed is resolved on
 * the next press.
 */
#include "fCompras.h"

#include "mFormularios.h"
#include "mCatalogos.h"
#include "mDestinoBusqueda.h"
#include "mDisplay.h"
#include "mFuncionesCajas.h"
#include "mNumeracionNCF.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Names the purchase tables and texts for the shared invoice code. Annulling a purchase takes its
// articles out of stock (SalidaArticulos) under the CompraAnulada origin. olvidarNuevaAlCerrar
// makes FormUnload clear nueva_, so the search-dialog predicate registered in the constructor
// turns false once the window unloads.
DatosFactura DatosCompras()
{
    DatosFactura d;
    d.formulario = QStringLiteral("fCompras");
    d.caption = QStringLiteral("Factura de Compra");
    d.tabla = QStringLiteral("Compras");
    d.tablaVista = QStringLiteral("Compras");
    d.terceros = QStringLiteral("Proveedores");
    d.codigoTercero = QStringLiteral("codigo_prov");
    d.nombreTercero = QStringLiteral("proveedor");
    d.detalles = QStringLiteral("Detalles_FacCom");
    d.abonos = QStringLiteral("Fact_xPagar");
    d.consecutivo = QStringLiteral("consecutivo_compra");
    d.listado = QStringLiteral("compras");
    d.confirmarAnular = QStringLiteral("Esta operación es irreversible, si continua, los artículos pedidos se extraerán del inventario. Desea continuar?");
    d.stockAnular = SalidaArticulos();
    d.conceptoAnular = QStringLiteral("Factura de Compra Anulada ");
    d.origenAnular = OrigenMovimiento::CompraAnulada;
    d.yaAnulada = QStringLiteral(" ya estaba anulada: no se extrajo nada del inventario");
    d.modoGlobal = &gModoCompras;
    d.olvidarNuevaAlCerrar = true;
    return d;
}

}  // namespace

using namespace factura;

fCompras::fCompras() : fFacturaBase(DatosCompras())
{
    // setupUi must come first, because ConectarComun and the connections below reach the widgets
    // it creates.
    setupUi(this);
    ConectarComun();
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(bAbrirBuscarProveedores, &QPushButton::clicked, this, [] { AbrirBuscarProveedores(); });
    connect(bAbrirAdmArt, &QPushButton::clicked, this, [] { AbrirBuscarArticulos(); });
    // The cost box's focus loss is caught in eventFilter, which copies the cost into column 6.
    txtDetalle[3]->installEventFilter(this);
    TeclasDeVentana(this, nullptr, bCancelar);

    // The search dialogs hand codes here only while a new purchase is
    // being entered.
    RegistrarDestino(FacturaDestino::Compra, [this] { return nueva_ && !descargada_; });
}

bool fCompras::eventFilter(QObject* o, QEvent* e)
{
    // Losing focus on the cost box copies it to column 6. The event then goes to QWidget directly,
    // because the base filter has no case for this box.
    if (e->type() == QEvent::FocusOut && o == txtDetalle[3]) {
        txtDetalle3_LostFocus();
        return QWidget::eventFilter(o, e);
    }
    return fFacturaBase::eventFilter(o, e);
}

void fCompras::BloquearPropios()
{
    // Called from BloquearEncabezado once an invoice is shown or applied, so the NCF checkbox and
    // the supplier search are switched off with the rest of the header.
    Check1->setEnabled(false);
    bAbrirBuscarProveedores->setEnabled(false);
}

// ---- header ----

void fCompras::txt_Change(int index)
{
    // Only the supplier code box is handled here; every other header box keeps the base behaviour.
    if (index != enc::Tercero) {
        fFacturaBase::txt_Change(index);
        return;
    }
    gSQL =
        QStringLiteral("Select nombre_prov,telefono_prov From Proveedores Where codigo_prov = ") + SqlStr(BoxText(txt[enc::Tercero]));
    // A failed query empties the supplier name and phone, while a query with no matching row
    // leaves them as they were.
    if (!AbrirRecordset(gSQL)) {
        tNombre_prov->clear();
        tTelefono_prov->clear();
    } else if (gRecordset->RecordCount() > 0) {
        tNombre_prov->setText(gRecordset->Fields(QStringLiteral("nombre_prov")).Text());
        tTelefono_prov->setText(gRecordset->Fields(QStringLiteral("telefono_prov")).Text());
    }
}

void fCompras::Check1_Click()
{
    // The NCF box is usable only while Check1 is set. Unchecking also empties it, so LeerFactura
    // does not read an NCF the clerk turned off.
    if (Check1->isChecked()) {
        txt[enc::Ncf]->setEnabled(true);
    } else {
        txt[enc::Ncf]->setEnabled(false);
        SetBoxText(txt[enc::Ncf], QString());
    }
}

// ---- line entry ----

QString fCompras::SqlArticulo() const
{
    return QStringLiteral("select descripcion_art,impuesto,precio_compra,imagen_art From Articulos Where Articulos.CODIGO_ART = ");
}

void fCompras::PonerArticulo(ado::Recordset& rs)
{
    const QString costo = rs.Fields(QStringLiteral("precio_compra")).Text();
    // clear() also empties the combo's item list, so only this article's cost remains in the box.
    txtDetalle[3]->clear();
    txtDetalle[3]->setEditText(costo);
    // The unit cost is taken with its taxes: a purchase line starts at
    // rate 0.
    txtDetalle[4]->setEditText(QStringLiteral("0"));
    // Column 6 starts at the same cost and follows later edits of the cost box on focus loss.
    txtDetalle[6]->setEditText(costo);
}

// Quantity, cost, rate: plain numbers that fit, never below zero.
bool fCompras::LineaAdmitida()
{
    // Columns 2, 3, 4 and 6 are checked; column 5, the computed subtotal, is skipped. Example:
    // quantity 3 with cost -1 gives false, and the base then shows its code-and-quantity message.
    for (int i = 2; i <= 6; ++i)
        if (i != 5 && Val(txtDetalle[i]->currentText()) < 0)
            return false;
    return true;
}

bool fCompras::StockAdmite(const QString& codigo)
{
    gSQL = QStringLiteral("select codigo_art, cantidad, stock_maximo from articulos where Articulos.CODIGO_ART like ") + SqlStr(codigo);
    // detalle_ holds the line LeerDetalleArticulo has just read. When VerificarStockMaximo reports
    // true, only a Yes lets the line into the list.
    if (VerificarStockMaximo(gSQL, detalle_.linea().cantidad, codigo))
        return MsgBox(QStringLiteral("Desea registrar el pedido de todas formas?"), MsgStyle::Question) == MsgResult::Yes;
    return true;
}

// The line is stored and costed at the unit cost typed.
void fCompras::txtDetalle3_LostFocus() { txtDetalle[6]->setEditText(txtDetalle[3]->currentText()); }

// ---- apply ----

bool fCompras::bAplicar_Click()
{
    // fallo_ is cleared so that bAceptar sees only the outcome of this press.
    fallo_ = false;
    // An apply whose commit went unconfirmed: no other before it is known.
    if (pendiente_.activa())
        return ResolverPendiente();
    double saldo = 0;
    // PrepararAplicar fills saldo with the balance left after the payment, and it refuses with its
    // own message.
    if (!PrepararAplicar(saldo))
        return false;

    // The mark goes with the store work. If the commit cannot be confirmed, FalloAlAplicar keeps
    // the mark and the next press looks it up.
    const QString marca = NuevaMarca();
    const ResultadoAplicar a = AplicarCompra(LeerFactura(), saldo, marca);
    // An article deleted meanwhile is reported by its code; any outcome other than Guardada or
    // ArticuloAusente goes to FalloAlAplicar.
    switch (a.estado) {
    case ResultadoAplicar::Estado::Guardada:
        break;
    case ResultadoAplicar::Estado::ArticuloAusente:
        AvisarArticuloAusente(a.articulo);
        return false;
    default:
        return FalloAlAplicar(marca);
    }
    // The store may have used a different number or NCF from the ones proposed, so
    // MostrarGuardadoCon shows and announces the ones actually used.
    MostrarGuardadoCon(a.numero, a.ncf);
    EnviarADisplay(TextoTotalDisplay(BoxText(txt[enc::Total])));
    // When the result reports no consecutivo, the clerk is told to check the invoice counter; the
    // invoice itself is already saved.
    if (!a.consecutivo)
        MsgBox(QStringLiteral("Verifique inmediatamente el consecutivo de la Factura a través de la sección 'Opciones y Parámetros'"));
    MarcarAplicada();
    return true;
}
