#pragma once
// The drawing exchange's start-up and exit: the DWG library's host and the
// DXF and DWG filters' import and export code, installed into the layers
// below that call them.

// Installs the exchange code into the filters (KtFilterSetExchange).
void KtExchangeInstall();
// Takes out what KtExchangeInstall put in.
void KtExchangeRemove();
