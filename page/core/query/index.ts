export { queryClient, createQueryClient, QUERY_GC_TIME_MS } from "./query-client";
export {
  CardQueryIndex,
  cardQueryIndex,
  cardIdsOf,
  installCardQueryIndex,
  findCardQueryKeys,
  INDEXED_CARD_FAMILIES,
} from "./card-query-index";
export type { IndexedCardFamily } from "./card-query-index";
export {
  shouldPersistQuery,
  clearPersistedQueryCache,
  queryPersister,
  persistOptions,
  snapshotStorage,
  PERSIST_KEY,
  PERSIST_BUSTER,
  PERSIST_MAX_AGE_MS,
  PERSIST_THROTTLE_MS,
  UNPERSISTED_KEY_WORDS,
} from "./persistence";
export {
  purgeOnCompanySwitch,
  restoreQuerySnapshot,
  COMPANY_INDEPENDENT_FAMILIES,
} from "./cache-helpers";
export type { QuerySnapshot } from "./cache-helpers";
export { QueryProvider, restoreQueryCache } from "./QueryProvider";
export { cancelRefetches } from "./cancel-refetches";
