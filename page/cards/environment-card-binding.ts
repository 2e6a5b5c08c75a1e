// Hands the environment provider the card handlers of its channel, bound to
// the page's card caches and local database.
import { provideEnvironmentCardEvents } from "../environments";
import { environmentCardEventMap } from "./environment-card-events";
import { cardStore } from "./page-cards";

provideEnvironmentCardEvents((context) =>
  environmentCardEventMap(
    {
      caches: cardStore.caches,
      storeLocal: (entry, where) => cardStore.rows.storeServerCard(entry, where),
    },
    context,
  ),
);
