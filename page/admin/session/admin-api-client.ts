import axios, { AxiosHeaders, type AxiosRequestConfig, type AxiosResponse } from "axios";
import { apiErrorStatus } from "../../core/api";
import { settings } from "../../core/config";
import { adminTokenStore } from "./admin-token-store";

export interface AdminApiClient {
  get<T = unknown>(url: string, config?: AxiosRequestConfig): Promise<AxiosResponse<T>>;
  delete<T = unknown>(url: string, config?: AxiosRequestConfig): Promise<AxiosResponse<T>>;
  post<T = unknown>(url: string, body?: unknown, config?: AxiosRequestConfig): Promise<AxiosResponse<T>>;
  patch<T = unknown>(url: string, body?: unknown, config?: AxiosRequestConfig): Promise<AxiosResponse<T>>;
  /** Run after a 401, once the stored session is gone. */
  setOnUnauthorized(callback: () => void): void;
}

/**
 * The back office's HTTP client: the service's API base, JSON, and the staff
 * token only — none of the product's scope, socket or version headers, no
 * cookies, no time limit. Failures reach the caller as the transport's errors.
 */
export function createAdminApiClient(baseURL: string = settings.apiBaseUrl): AdminApiClient {
  let onUnauthorized: () => void = () => {};
  const transport = axios.create({
    baseURL,
    withCredentials: false,
    headers: { "Content-Type": "application/json", Accept: "application/json" },
  });
  transport.interceptors.request.use((config) => {
    const headers = AxiosHeaders.from(config.headers);
    const token = adminTokenStore.token();
    if (token) headers.set("Authorization", `Bearer ${token}`);
    else headers.delete("Authorization");
    // a form (a category's picture) carries its own multipart boundary
    if (typeof FormData !== "undefined" && config.data instanceof FormData) headers.delete("Content-Type");
    config.headers = headers;
    return config;
  });
  transport.interceptors.response.use(undefined, (failure: unknown) => {
    if (apiErrorStatus(failure) === 401) {
      adminTokenStore.clear();
      onUnauthorized();
    }
    return Promise.reject(failure);
  });
  return {
    get: (url, config) => transport.get(url, config),
    delete: (url, config) => transport.delete(url, config),
    post: (url, body, config) => transport.post(url, body, config),
    patch: (url, body, config) => transport.patch(url, body, config),
    setOnUnauthorized(callback) {
      onUnauthorized = callback;
    },
  };
}

/** The page's one staff client. */
export const adminApiClient = createAdminApiClient();
