// Fixtures of the report tests: a signed-in company with its header and
// footer values, stored invoices written directly, and the report files read
// back as the single-byte text they are.
#pragma once

#include "AppPath.h"
#include "TestStore.h"
#include "WebBrowser.h"
#include "fReporteBase.h"
#include "mReportes.h"
#include "mVblesGlobales.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace rep {

// How every expected document starts.
inline const QString kHead = QStringLiteral("<HTML><HEAD><META NAME='GENERATOR' Content='Microsoft Visual Studio 6.0'></HEAD>");

// A test's start: the application in an empty folder of its own, message
// boxes and the browser recorded.
void empezar(const QTemporaryDir& dir);

// A test's end: the report windows left open are closed, then empezar undone.
void terminar();

// Company 1 with values that need escaping or lie outside ASCII.
void firmar();

void cliente(const teststore::Target& t, const QString& codigo, const QString& nombre, const QString& ident, const QString& tel);

struct Cabecera {
    int numero = 1;
    QString fecha = QStringLiteral("2010-09-02");
    QString estado = QStringLiteral("Cancelada");
    double neto = 0, impuesto = 0, descuento = 0, abono = 0, saldo = 0, total = 0;
    int empresa = 1;
    QString tercero = QStringLiteral("0");
    QString ncf = QStringLiteral("NULL");  // SQL text
    QString vence = QStringLiteral("NULL");
    QString forma = QStringLiteral("CONTADO");
};

QString num(double v);

// A header of Ventas (or Compras) and its lines (article, description,
// quantity, unit value, tax rate, subtotal).
struct Linea {
    QString art, desc;
    int cantidad;
    double unitario;
    int impuesto;
    double subtotal;
};

void guardarFactura(const teststore::Target& t, bool venta, const Cabecera& c, const QList<Linea>& lineas = {});

QString ruta(const QString& archivo);
bool existe(const QString& archivo);

// The report file as bytes, decoded as the single-byte text it is written in.
QByteArray bytes(const QString& archivo);
QString texto(const QString& archivo);

// Every caption of w shows whole at its font: a button's within the part of
// the button its style draws text in, a label's within the label and clear
// of the controls beside it, a list's longest item within the list, a
// calendar's day names within the calendar.
void textosEnteros(QWidget& w);

// With TARVIK_FOTOS naming a folder, the window is saved there as a
// picture, for looking at the reports by eye.
void foto(QWidget& w, const QString& nombre);

}  // namespace rep
