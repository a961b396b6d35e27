#pragma once

#include <memory>

// While a claim on a stored record lives, the store's sync leaves the record alone: the screen that
// holds it may still send it itself. Releasing the last copy hands the record to the sync.
using POSRecordClaim = std::shared_ptr<const void>;
