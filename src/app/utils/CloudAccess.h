#pragma once

namespace cloud { class Database; }

// The process's database; throws cloud::Error "unavailable" when there is none.
cloud::Database *database();
