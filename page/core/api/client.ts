import axios, {
  AxiosHeaders,
  CanceledError,
  isAxiosError,
  type AxiosProgressEvent,
  type AxiosResponse,
  type InternalAxiosRequestConfig,
} from "axios";
import { settings } from "../config";
import { toast } from "../ui/toast";
import { readHoldFor } from "./read-hold";
import { isScopeExempt, resolveTabScope } from "./scope";
import { currentSocketId } from "./socket-id";
import { getStoredToken } from "./storage";

export const SESSION_EXPIRED_MESSAGE = "Sessão expirada. Fazendo logout...";
const REQUEST_TIMEOUT_MS = 30 * 60 * 1000;

export interface ApiRequestOptions {
  params?: Record<string, unknown> | URLSearchParams;
  headers?: Record<string, string>;
  timeout?: number;
  withCredentials?: boolean;
  onUploadProgress?: (event: AxiosProgressEvent) => void;
  signal?: AbortSignal;
  /** The JSON body of a DELETE. */
  data?: unknown;
  /** A read whose answer a first screen's first frame draws: never held for that frame's paint. */
  firstScreen?: boolean;
}

declare module "axios" {
  interface AxiosRequestConfig {
    firstScreen?: boolean;
  }
}

export type ApiResponse<T> = AxiosResponse<T>;

export interface ApiClient {
  get<T = unknown>(path: string, options?: ApiRequestOptions): Promise<ApiResponse<T>>;
  post<T = unknown>(path: string, body?: unknown, options?: ApiRequestOptions): Promise<ApiResponse<T>>;
  put<T = unknown>(path: string, body?: unknown, options?: ApiRequestOptions): Promise<ApiResponse<T>>;
  patch<T = unknown>(path: string, body?: unknown, options?: ApiRequestOptions): Promise<ApiResponse<T>>;
  delete<T = unknown>(path: string, options?: ApiRequestOptions): Promise<ApiResponse<T>>;
  setLogoutHandler(handler: () => void): void;
}

/** The stored token each request went out with, for the requests it was added to. */
const sentTokens = new WeakMap<InternalAxiosRequestConfig, string>();

function prepareRequest(config: InternalAxiosRequestConfig): InternalAxiosRequestConfig {
  const headers = AxiosHeaders.from(config.headers);
  const token = getStoredToken();
  if (token && !headers.has("Authorization")) {
    headers.set("Authorization", `Bearer ${token}`);
    sentTokens.set(config, token);
  }

  const socketId = currentSocketId();
  if (socketId && !headers.has("X-Socket-ID")) headers.set("X-Socket-ID", socketId);

  const authenticated = token !== null || headers.has("Authorization");
  if (authenticated && !isScopeExempt(config.url ?? "")) {
    const scope = resolveTabScope();
    if (scope.enterpriseUuid && !headers.has("X-Enterprise-Id")) {
      headers.set("X-Enterprise-Id", scope.enterpriseUuid);
    }
    if (scope.environmentUuid && !headers.has("X-Environment-Id")) {
      headers.set("X-Environment-Id", scope.environmentUuid);
    }
  }

  // Form data carries its own multipart boundary, chosen by the transport.
  if (typeof FormData !== "undefined" && config.data instanceof FormData) {
    const type = String(headers.getContentType() ?? "");
    if (type === "" || type.startsWith("application/json") || type.startsWith("multipart/form-data")) {
      headers.delete("Content-Type");
    }
  }
  config.headers = headers;
  return config;
}

/**
 * Whether a failed request carried the session's token as it is now. A 401
 * answering a request sent signed out, or with the token of a session that has
 * since ended, says nothing about the session that replaced it.
 */
function sentWithCurrentToken(config: InternalAxiosRequestConfig | undefined): boolean {
  const token = getStoredToken();
  if (token === null || !config) return false;
  return AxiosHeaders.from(config.headers).get("Authorization") === `Bearer ${token}`;
}

/**
 * Whether the request went out with the stored token of a session that has
 * ended since (signed out, here or in another tab, or another account signed
 * in). Requests sent signed out, or with their caller's own token, are not.
 */
function sentInEndedSession(config: InternalAxiosRequestConfig | undefined): boolean {
  const token = config ? sentTokens.get(config) : undefined;
  return token !== undefined && getStoredToken() !== token;
}

/**
 * What the caller gets in place of an answer, success or failure, to a
 * request of an ended session: a cancellation, which callers already pass
 * over in silence, so nothing of it lands in the caches or on the screen of
 * the session that replaced it.
 */
const endedSessionAnswer = (config: InternalAxiosRequestConfig) => new CanceledError("answer of an ended session", undefined, config);

export function createApiClient(baseURL: string = settings.apiBaseUrl): ApiClient {
  let logoutHandler: () => void = () => {};
  const send = axios.getAdapter(axios.defaults.adapter);
  const transport = axios.create({
    // a held read is sent once its hold ends; its timeout counts from then
    adapter: (config) => {
      const hold = readHoldFor(config.method, config.firstScreen);
      return hold ? hold.then(() => send(config)) : send(config);
    },
    baseURL,
    withCredentials: true,
    // The service knows the caller by the bearer token, not by a cross-site request cookie. Left on, axios
    // reads that cookie before every same-origin send, asynchronously where the browser has a cookie store,
    // so each request waited for the main thread's next free turn before it went out.
    withXSRFToken: false,
    timeout: REQUEST_TIMEOUT_MS,
    headers: { "Content-Type": "application/json" },
  });

  // run in the caller's turn: the request goes out at once rather than after the turn's other work
  transport.interceptors.request.use(prepareRequest, undefined, { synchronous: true });
  transport.interceptors.response.use(
    (response) => (sentInEndedSession(response.config) ? Promise.reject(endedSessionAnswer(response.config)) : response),
    (failure: unknown) => {
      if (isAxiosError(failure) && failure.config && sentInEndedSession(failure.config)) return Promise.reject(endedSessionAnswer(failure.config));
      if (
        isAxiosError(failure) &&
        failure.response?.status === 401 &&
        !(failure.config?.url ?? "").includes("/auth") &&
        sentWithCurrentToken(failure.config)
      ) {
        // One notice however many calls fail together with the same expired token.
        toast.error(SESSION_EXPIRED_MESSAGE, { id: "session-expired" });
        logoutHandler();
      }
      return Promise.reject(failure);
    },
  );

  return {
    get: (path, options) => transport.get(path, options),
    post: (path, body, options) => transport.post(path, body, options),
    put: (path, body, options) => transport.put(path, body, options),
    patch: (path, body, options) => transport.patch(path, body, options),
    delete: (path, options) => transport.delete(path, options),
    setLogoutHandler(handler) {
      logoutHandler = handler;
    },
  };
}
