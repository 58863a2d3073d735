// Fixtures of the invoicing tests on the store, without a window: a
// signed-in company, stored articles and NCF ranges written directly,
// invoices as values, and the store read back as text for before/after
// comparisons.
#pragma once

#include "Factura.h"
#include "TestStore.h"
#include "mVblesGlobales.h"
#include "textfmt.h"

#include <QDate>
#include <QStringList>
#include <QtTest>
#include <cmath>
#include <initializer_list>

namespace fac {

// Company 1, user 1, no pole display, the given costing method.
void firmar(qint32 costeo = 0);

void articulo(const teststore::Target& t, const QString& codigo, int cantidad, double p1, double p2, double p3, int impuesto,
              double costo, int minimo = 0);

int rango(const teststore::Target& t, const QString& descripcion, const QString& prefijo, int desde, qint64 hasta, qint64 consecutivo,
          const QString& sucursal = QStringLiteral("1"));

int stock(const teststore::Target& t, const QString& codigo);
int filas(const teststore::Target& t, const QString& tabla);
QVariant consecutivo(const teststore::Target& t, const QString& columna);

// A line as the invoice list holds it, with the subtotal the line entry
// works out.
LineaFactura linea(const QString& codigo, const QString& cantidad, const QString& valor, const QString& impuesto,
                   const QString& costo = QStringLiteral("0"));

// A new invoice of company 1 and user 1 as the boxes hold it once the apply
// has checked and totalled it, lines in list order.
Factura aplicable(const QString& numero, const QString& tercero, const QVector<LineaFactura>& lineas, const QString& abono,
                  const QString& ncf = QString(), const QDate& fecha = QDate(2026, 12, 10));

// Every row of the tables a sale's apply or annulment touches, its mark
// included, as text.
QStringList volcado(const teststore::Target& t,
                    std::initializer_list<const char*> tablas = {"Ventas", "Detalles_FacVen", "Fact_xCobrar", "Kardex", "ARTICULOS",
                                                                 "empresas", "ncfs", "marcas"});

// An amount as whole cents; fails the test when the stored double is not
// the one of its cents (64.00999999999999 is not 64.01).
qint64 centavos(const QVariant& v);

// Every invoice of facturas: its money in cents, its total paid the sum of
// its payments in abonos, its balance the total less them, and its state
// following the balance. A closed one keeps no payment rows and was paid in
// full.
void cuadran(const teststore::Target& t, const QString& facturas, const QString& abonos);

}  // namespace fac
