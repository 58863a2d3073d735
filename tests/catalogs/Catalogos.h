// Fixtures shared by the catalog tests on the store: stored articles,
// clients and suppliers written directly, and the Kardex rows read back.
// The windows' fixtures are in Escritorio.h.
#pragma once

#include "TestStore.h"

#include <QtTest>

namespace fx {

void articulo(const teststore::Target& t, const QString& codigo, int cantidad, double costo, int minimo = 0, int maximo = 0,
              const QString& imagen = QString());

QVariant campo(const teststore::Target& t, const QString& codigo, const QString& columna);
int cantidad(const teststore::Target& t, const QString& codigo);
double costo(const teststore::Target& t, const QString& codigo);
// The stored article by column name, for COMPARE_ROW; with no such article
// it has no columns, and the check fails.
teststore::Row guardado(const teststore::Target& t, const QString& codigo);

// concepto, unidades_entrantes, unidades_salientes, saldo, precio_compra
QList<teststore::Row> kardex(const teststore::Target& t, const QString& codigo);
int filas(const teststore::Target& t, const QString& tabla);

}  // namespace fx
