// The shared procedures on a window's boxes: the boxes read as values for
// the save, and the boxes fitted to their columns.
#pragma once

#include "boxes.h"
#include "mFunciones.h"

ValoresCajas LeerCajas(const BoxArray& txt);

// DatosActualizados on the boxes' texts.
bool DatosActualizados(const BoxArray& txt, const QString& source, qint32 modo, const FilaCargada& cargada = {});

// Each line box takes at most what its column of tabla holds (box i is
// column primera + i, as DatosActualizados writes them), and no box takes
// control characters. A box that feeds a number, money or date column and
// has no key filter of its own takes only digits, and the point of an
// amount or the slashes of a date; any other box without one gets
// filtroDeTexto (box index, box) when given. Needs the store open.
void AjustarCajas(const BoxArray& cajas, const QString& tabla, int primera = 0,
                  const std::function<void(int, QWidget*)>& filtroDeTexto = {});

// The check before a record window saves its boxes (RevisarValores: box i
// is column primera + i of tabla; cargado holds the boxes as loaded, empty
// for a new record). A refused box is named in one message by its label
// (the QLabel whose buddy it is) and gets the focus; nothing is changed in
// it. False then.
bool CajasValidas(const BoxArray& cajas, const QString& tabla, const QStringList& cargado, int primera = 0,
                  const LimitesCajas& limites = {});

// The caption of the label a box is the buddy of, without its colon,
// access key and trailing signs ("Stock máximo :" -> "Stock máximo").
QString RotuloDeCaja(const QWidget* box);
