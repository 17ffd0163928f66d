// Replaced by the storage service.
