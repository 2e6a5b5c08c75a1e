export { apiClient } from "./api-client";
export { createApiClient, SESSION_EXPIRED_MESSAGE } from "./client";
export type { ApiClient, ApiRequestOptions, ApiResponse } from "./client";
export {
  ApiError,
  toApiError,
  withApiErrors,
  UNKNOWN_ERROR_MESSAGE,
  apiErrorData,
  apiErrorRequest,
  apiErrorStatus,
  isCallFailure,
  isCancelledCall,
  isUnanswered,
} from "./api-error";
export type { ApiErrorForm, FieldErrors, ToApiErrorOptions } from "./api-error";
export {
  getSessionItem,
  getSessionJson,
  setSessionItem,
  removeSessionItem,
  getLocalItem,
  getLocalJson,
  setLocalItem,
  removeLocalItem,
  getStoredToken,
  sameSessionAs,
} from "./storage";
export { isCanonicalUuid, isScopeExempt, resolveTabScope, resolveTabEnterpriseUuid } from "./scope";
export type { TabScope } from "./scope";
export { setSocketIdSource, currentSocketId } from "./socket-id";
export { holdReadsUntil } from "./read-hold";
export { nextPageNumber, nextCursor } from "./pages";
export type { PagedList, CursorPage } from "./pages";
