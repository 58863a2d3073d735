/*
 * Runs the stock card. Every change of the code box reloads the article's Kardex rows into the
 * list, along with its header fields and picture. The two buttons record a receipt or a withdrawal
 * by hand through MoverEnUnidad, each with a new mark. When a movement fails, pendiente_ may keep
 * it; the next press of either button then resolves it instead of recording another, and closing
 * the window tells pendiente_ first. The card also reloads through alActivar and, outside a
 * workspace, on its first show.
 */
#include "fKardex.h"

#include "ListView.h"
#include "StatusBar.h"
#include "fArticulos.h"
#include "frmContenedor.h"
#include "mFuncionesCajas.h"
#include "mInventario.h"
#include "mSubRutinas.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>

fKardex::fKardex()
{
    setupUi(this);
    connect(mnuAbrirfAdmArt, &QAction::triggered, this, [] { Abrir(QStringLiteral("articulos")); });
    // Each button captures its own index, and RecibirRetirar reads the direction from that
    // button's caption.
    for (int i = 0; i < 2; ++i)
        connect(bRecibir_Retirar[i], &QPushButton::clicked, this, [this, i] { RecibirRetirar(i); });
    // No key filter: the statements quote the code.
    connect(tCodigo_art, &QLineEdit::textChanged, this, [this] { CambioCodigo(); });
    resize(diseno);
    VigilarActivacion(this);
}

namespace {
// Same-day rows newest first too: the order they were stored breaks the
// tie. The local store numbers its rows itself; a server store the set-up
// has not yet given the counter column keeps the plain date order.
QString Desempate()
{
    // Example: two rows dated the same day come back with the larger rowid first.
    return Conexion().numbersRows(QStringLiteral("Kardex")) ? QStringLiteral(", rowid DESC") : QString();
}
}  // namespace

void fKardex::CargarKardex()
{
    // Every row of the code, newest date first.
    gSQL = QStringLiteral("Select * From Kardex Where codigo_art = ") + SqlStr(tCodigo_art->text())
           + QStringLiteral(" Order by Fecha DESC") + Desempate();
    LlenarListView(gSQL, lvw, sb);
}

void fKardex::LimpiarArticulo()
{
    // Leaves the movement list as it is; CambioCodigo loads that separately.
    for (QLineEdit* e : {tDescripcion_art, tPrecio_compra, tPrecio_venta1, tStock_minimo, tStock_maximo, tCantidad})
        e->clear();
    Imagen_art->clear();
}

void fKardex::CambioCodigo()
{
    // Each step that fails is skipped; the shared open has shown why.
    Trap([&] { CargarKardex(); });
    // Cleared so that an error from loading the movements does not carry into the article lookup.
    Err.Clear();
    gSQL = QStringLiteral("select * from Articulos Where codigo_art = ") + SqlStr(tCodigo_art->text());
    // A failed open leaves the header as it was.
    if (!AbrirRecordset(gSQL))
        return;
    if (gRecordset->RecordCount() < 1) {
        LimpiarArticulo();
        return;
    }
    ado::Recordset& rs = *gRecordset;
    const char* columnas[6] = {"descripcion_art", "Precio_compra", "Precio_venta1", "Stock_minimo", "Stock_maximo", "cantidad"};
    QLineEdit* cajas[6] = {tDescripcion_art, tPrecio_compra, tPrecio_venta1, tStock_minimo, tStock_maximo, tCantidad};
    // columnas and cajas pair by index. Each box is filled in its own Trap, so an unreadable
    // column skips only that box.
    for (int i = 0; i < 6; ++i)
        Trap([&] { cajas[i]->setText(rs.Fields(QString::fromLatin1(columnas[i])).Text()); });
    Trap([&] { CargarImagen(Imagen_art, rs.Fields(QStringLiteral("imagen_art")).Text()); });
    // Clears what the Traps recorded, so no field error outlives the load.
    Err.Clear();
}

void fKardex::RecibirRetirar(int index)
{
    if (pendiente_.activa()) {
        // The kept movement is resolved instead of a new one being recorded; the card reloads
        // unless its outcome is still unknown.
        if (pendiente_.Resolver().estado != DestinoMarca::Estado::Desconocido)
            CambioCodigo();
        return;
    }
    const QString texto = tCantidadArticulos->text().trimmed();
    // A quantity that is not a plain number ends the press without a message.
    if (!IsPlainNumber(texto))
        return;
    if (ArticulosVisible()) {
        MsgBox(QStringLiteral("Cierre el Formulario Artículos para continuar"), MsgStyle::Exclamation);
        return;
    }
    qint16 cantidad = 0;
    // The quantity must fit in a qint16.
    if (!CantidadTecleada(texto, cantidad)) {
        MsgBox(QStringLiteral("La cantidad debe estar comprendida entre -32768 y 32767"), MsgStyle::Exclamation);
        return;
    }
    // n is the quantity as shown in the confirmation and in the kept movement's description.
    const QString n = NumText(Val(texto));
    const double precio = Val(tPrecio_compra->text());
    const QString caption = bRecibir_Retirar[index]->text();
    QString movimiento, concepto;
    // Answering No leaves movimiento empty, so only the final reload runs.
    if (caption == QLatin1String("Recibir")) {
        if (MsgBox(QStringLiteral("Confirma el ingreso de ") + n + QStringLiteral(" Artículos ?"), MsgStyle::QuestionNoDefault)
            == MsgResult::Yes) {
            movimiento = EntradaArticulos();
            concepto = QStringLiteral("Articulos Recibidos - ") + tConcepto->text();
        }
    } else if (caption == QLatin1String("Retirar")) {
        if (MsgBox(QStringLiteral("Confirma el retiro de ") + n + QStringLiteral(" Artículos ?"), MsgStyle::QuestionNoDefault)
            == MsgResult::Yes) {
            movimiento = SalidaArticulos();
            concepto = QStringLiteral("Articulos Retirados - ") + tConcepto->text();
        }
    }
    if (!movimiento.isEmpty()) {
        // The article row of the code shown, looked up again: other windows
        // may have replaced the shared query since the card was loaded.
        const QString codigo = tCodigo_art->text();
        const QString marca = NuevaMarca();
        // If this open fails, MoverEnUnidad is not called and nothing is reported here.
        if (AbrirRecordset(QStringLiteral("select * from Articulos Where codigo_art = ") + SqlStr(codigo))
            && !MoverEnUnidad(cantidad, precio, movimiento, concepto, OrigenMovimiento::Kardex, marca)) {
            const QString trabajo =
                (movimiento == EntradaArticulos() ? QStringLiteral("el ingreso de ") : QStringLiteral("el retiro de ")) + n
                + QStringLiteral(" unidades del artículo %1");
            // When pendiente_ keeps the movement, the press returns without a reload; otherwise
            // the error is reported.
            if (pendiente_.Retener(marca, {trabajo, codigo, false, caption}))
                return;
            ControlErrores();
        }
    }
    // Reloads the card on every path that has not kept a pending movement.
    CambioCodigo();
}

void fKardex::alActivar() { CambioCodigo(); }

void fKardex::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    menu->setGeometry(0, 0, width(), menu->sizeHint().height());
    const int h = sb->sizeHint().height();
    sb->setGeometry(0, height() - h, width(), h);
    // The list starts Tw(3435) below the menu bar.
    lvw->move(0, Tw(3435) + menu->sizeHint().height());
    AjustarFormulario(sb, this, lvw);
}

void fKardex::closeEvent(QCloseEvent* e)
{
    // pendiente_ is told first, while the window still exists.
    pendiente_.AlCerrar();
    QWidget::closeEvent(e);
}

void fKardex::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show can load; a card inside a subwindow does not load here.
    if (mostrada_)
        return;
    mostrada_ = true;
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        CambioCodigo();
}

bool ArticulosVisible()
{
    fArticulos* a = VentanaAbierta<fArticulos>();
    if (!a)
        return false;
    // Inside a workspace the subwindow's visibility counts; a top-level window counts while it is
    // visible or minimised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(a->parentWidget()))
        return sub->isVisible();
    return a->isVisible() || a->isMinimized();
}
