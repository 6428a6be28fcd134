// PLACEHOLDER: replaced by the work on this file
