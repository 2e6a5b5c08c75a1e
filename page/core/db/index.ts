export {
  LOCAL_DB_NAME,
  LOCAL_SCHEMA_VERSION,
  localTables,
  schemaForVersion,
  tablesOfScope,
  type LocalTableScope,
  type LocalTableSpec,
} from "./tables";
export { generateUuid } from "./uuid";
export {
  mergeServerRow,
  rowChanged,
  serverRowChanged,
  stripLocalFields,
  toLocalRow,
  type Flag,
  type LocalRow,
  type LocalRowFields,
  type ServerObject,
} from "./rowRule";
export {
  LocalDatabase,
  localDb,
  type CardDetailsRow,
  type DomainTableName,
  type PendingActionRow,
  type PendingStatus,
  type QueryCacheRow,
  type SyncStateRow,
} from "./localDb";
export { applyServerRows, readByServerIds, writeServerRows, type ApplyCounts } from "./writeServerRows";
export {
  localRowCounts,
  pivotRowOf,
  seedLocalCardDetails,
  seedLocalCards,
  seedLocalColumns,
  seedLocalEnvironments,
  type SeedCardsContext,
} from "./seed";
export {
  UPLOAD_DB_NAME,
  UPLOAD_STORE_NAME,
  listUploadTasks,
  putUploadTask,
  uploadTaskStore,
  type StoredUploadTask,
} from "./uploadStore";
export {
  LocalSessionClosedError,
  assertLocalSession,
  closeLocalSession,
  localSessionUser,
  localWritesAllowed,
  onLocalSessionChange,
  openLocalSession,
} from "./session";
