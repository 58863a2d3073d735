/*
 * Builds the article search dialog: nine editable criterion combos in a frame, placed from the
 * kCriterios table, above a list of eleven article columns. bBuscar_Click turns each non-empty
 * criterion into an And clause on one select and fills the list and status bar through
 * LlenarListView. Combos that have a query refill their drop-down from the store each time it
 * opens; the others take typing only. A double-click offers the selected code to a sale, then to a
 * purchase, and closes the dialog when one takes it; otherwise it opens the article for editing.
 */
#include "fBuscarArticulos.h"

#include "ListView.h"
#include "StatusBar.h"
#include "fArticulos.h"
#include "mFormularios.h"
#include "mDestinoBusqueda.h"
#include "mFuncionesCajas.h"
#include "mSubRutinas.h"
#include "mVentanas.h"
#include "textfmt.h"

#include <QGroupBox>
#include <QLineEdit>

ComboCriterio::ComboCriterio(const QString& sql, QWidget* parent) : QComboBox(parent), sql_(sql)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: no completion from the list.
    setCompleter(nullptr);
}

void ComboCriterio::Rellenar()
{
    // The typed text is saved first because clear() wipes it.
    const QString escrito = currentText();
    clear();
    // A failed query leaves the list empty; the typed text is still put back.
    if (AbrirRecordset(sql_)) {
        for (gRecordset->MoveFirst(); !gRecordset->Eof(); gRecordset->MoveNext())
            addItem(gRecordset->Fields(0).Text());
    }
    // With no item selected, the first row loaded cannot replace what was typed.
    setCurrentIndex(-1);
    setEditText(escrito);
}

void ComboCriterio::showPopup()
{
    // Criteria without a query never drop down: opening the list does nothing.
    if (sql_.isEmpty())
        return;
    Rellenar();
    QComboBox::showPopup();
}

namespace {
struct Criterio {
    // The member that receives the built combo, so one table drives both building and clearing.
    ComboCriterio* fBuscarArticulos::*combo;
    const char* nombre;
    const char* etiqueta;
    const char* sql;  // of the drop-down list; empty for typing only
    // Passed to ColocarTw; every combo gets a fixed height of 315.
    int left, top, width;
};

// Rows with an empty query are typing only; the others list values from Articulos or Proveedores,
// all distinct except descriptions.
const Criterio kCriterios[] = {
    {&fBuscarArticulos::cbCodigo_art, "cbCodigo_art", "Código del Artículo :", "", 345, 375, 2145},
    {&fBuscarArticulos::cbPrecio_compra, "cbPrecio_compra", "Precio de compra :", "", 2580, 375, 2145},
    {&fBuscarArticulos::cbPrecio_Venta1, "cbPrecio_Venta1", "Precio de Venta 1 :", "", 4815, 375, 2025},
    {&fBuscarArticulos::cbDescripcion_art, "cbDescripcion_art", "Descripción :", "select descripcion_art from Articulos", 345,
     915, 4410},
    {&fBuscarArticulos::cbImpuesto, "cbImpuesto", "Impuesto (Artículos Gravados) :", "select distinct impuesto from Articulos",
     4815, 915, 2025},
    {&fBuscarArticulos::cbNombre_prov, "cbNombre_prov", "Proveedor :", "select distinct nombre_prov from Proveedores", 345, 1485,
     4410},
    {&fBuscarArticulos::cbUbicacion, "cbUbicacion", "Ubicación en Almacén :", "select distinct ubicacion from Articulos", 4800,
     1485, 2040},
    {&fBuscarArticulos::cbTipo_art, "cbTipo_art", "Tipo de Producto :", "select distinct tipo_art from Articulos", 2535, 2040,
     2145},
    {&fBuscarArticulos::cbCantidad, "cbCantidad", "Por debajo de la cantidad :", "", 4770, 2040, 2055},
};

// A quoted LIKE pattern that matches anywhere: "tor" becomes SqlStr("%tor%").
QString Contiene(const QString& t) { return SqlStr(QLatin1Char('%') + t + QLatin1Char('%')); }
}  // namespace

fBuscarArticulos::fBuscarArticulos()
    : fBuscarBase(QStringLiteral("fBuscarArticulos"), QStringLiteral("Búsqueda y clasificacion de Artículos"), 8865, 5505)
{
    ColocarTw(Frame1, 60, 0, 6945, 2460);
    Frame1->setToolTip(QStringLiteral("Despliegue la caja de texto, digite el criterio y a continuación presione Flecha Abajo"));
    for (const Criterio& c : kCriterios) {
        auto* cb = new ComboCriterio(QString::fromUtf8(c.sql), Frame1);
        cb->setObjectName(QString::fromLatin1(c.nombre));
        ColocarTw(cb, c.left, c.top, c.width, 315);
        // The combo is stored in the member its criterion names, then given its label text.
        this->*c.combo = cb;
        Etiqueta(QString::fromUtf8(c.etiqueta), cb);
    }
    AjustarEtiquetas();

    Botones(7065, 1725, 60, 450, 2085);
    // Eleven headers and widths, in the order of the eleven columns bBuscar_Click selects.
    Lista(15, 2460, 8835, 2715,
          {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Precio Compra"), QStringLiteral("Precio Venta1"),
           QStringLiteral("Impuesto"), QStringLiteral("Proveedor 1"), QStringLiteral("Proveedor 2"), QStringLiteral("Proveedor 3"),
           QStringLiteral("Ubicación"), QStringLiteral("Tipo de Producto"), QStringLiteral("Cantidad")},
          {2000, 4000, 1440, 1440, 1440, 3000, 3000, 3000, 2500, 2500, 1440});
}

void fBuscarArticulos::bBuscar_Click()
{
    QString sql = QStringLiteral("Select codigo_art,descripcion_art,precio_compra,precio_venta1,impuesto,nombre_prov1,nombre_prov2,"
                                 "nombre_prov3,ubicacion,tipo_art,cantidad From Articulos Where descripcion_art <> ''");
    QString n;
    const QString codigo = cbCodigo_art->currentText();
    if (!codigo.isEmpty())
        sql += QStringLiteral(" And codigo_art LIKE ") + SqlStr(codigo + QLatin1Char('%'));
    if (const QString t = cbPrecio_compra->currentText(); !t.isEmpty()) {
        // Numero yields the number text in n; when it fails, the search stops and neither gSQL nor
        // the list changes.
        if (!Numero(t, QStringLiteral("Precio de compra"), n))
            return;
        sql += QStringLiteral(" And precio_compra = ") + n;
    }
    if (const QString t = cbPrecio_Venta1->currentText(); !t.isEmpty()) {
        if (!Numero(t, QStringLiteral("Precio de Venta 1"), n))
            return;
        sql += QStringLiteral(" And precio_venta1 = ") + n;
    }
    if (const QString t = cbDescripcion_art->currentText(); !t.isEmpty())
        sql += QStringLiteral(" And descripcion_art LIKE ") + Contiene(t);
    if (const QString t = cbImpuesto->currentText(); !t.isEmpty()) {
        if (!Numero(t, QStringLiteral("Impuesto"), n))
            return;
        sql += QStringLiteral(" And impuesto = ") + n;
    }
    if (const QString t = cbNombre_prov->currentText(); !t.isEmpty()) {
        const QString p = Contiene(t);
        // The parentheses keep the three ORs inside one And, so a provider in any of the three
        // slots matches.
        sql += QStringLiteral(" And (nombre_prov1 LIKE ") + p + QStringLiteral(" OR nombre_prov2 LIKE ") + p
               + QStringLiteral(" OR nombre_prov3 LIKE ") + p + QLatin1Char(')');
    }
    if (const QString t = cbUbicacion->currentText(); !t.isEmpty())
        sql += QStringLiteral(" And ubicacion LIKE ") + Contiene(t);
    if (const QString t = cbTipo_art->currentText(); !t.isEmpty())
        sql += QStringLiteral(" And tipo_art LIKE ") + Contiene(t);
    if (const QString t = cbCantidad->currentText(); !t.isEmpty()) {
        if (!Numero(t, QStringLiteral("Por debajo de la cantidad"), n))
            return;
        // Strictly below: with 5, an article holding exactly 5 is not listed.
        sql += QStringLiteral(" And cantidad < ") + n;
    }
    gSQL = sql;
    LlenarListView(gSQL, lvw, sb);
}

void fBuscarArticulos::bRestaurar_Click()
{
    // Both the selection and the text are cleared, since an editable combo shows typed text even
    // at index -1; the list keeps its last result until the next search.
    for (const Criterio& c : kCriterios) {
        (this->*c.combo)->setCurrentIndex(-1);
        (this->*c.combo)->setEditText(QString());
    }
}

void fBuscarArticulos::lvw_DblClick()
{
    // Without a selected row, the double-click does nothing.
    if (!HaySeleccion())
        return;
    const QString codigo = CodigoSeleccionado();
    // The sale is asked first, whichever window opened the dialog.
    if (EntregarArticulo(FacturaDestino::Venta, codigo) || EntregarArticulo(FacturaDestino::Compra, codigo)) {
        Cerrar();
        return;
    }
    // Neither took the code, so the article opens for editing.
    Ventana<fArticulos>().Editar(codigo);
}
