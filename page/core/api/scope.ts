import { getSessionJson } from "./storage";

const CANONICAL_UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
const SCOPE_IN_PATH = /(?:^|\/)c\/([^/]+)(?:\/e\/([^/]+))?/;

export function isCanonicalUuid(text: string): boolean {
  return CANONICAL_UUID.test(text);
}

function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

function currentPath(): string {
  return typeof window === "undefined" ? "" : window.location.pathname;
}

function storedUuid(key: string): string | undefined {
  const record = getSessionJson<{ uuid?: unknown }>(key);
  if (record === null || typeof record !== "object") return undefined;
  const uuid = record.uuid;
  if (uuid === undefined || uuid === null || uuid === "") return undefined;
  return String(uuid);
}

export interface TabScope {
  enterpriseUuid?: string;
  environmentUuid?: string;
}

/** The company and environment the tab works in: address first, then the tab's session storage. */
export function resolveTabScope(path: string = currentPath()): TabScope {
  const match = SCOPE_IN_PATH.exec(path);
  let enterpriseUuid: string | undefined;
  let environmentUuid: string | undefined;
  if (match) {
    const company = decodeSegment(match[1] ?? "");
    if (isCanonicalUuid(company)) enterpriseUuid = company;
    if (match[2]) environmentUuid = decodeSegment(match[2]);
  }
  return {
    enterpriseUuid: enterpriseUuid ?? storedUuid("selectedEnterprise"),
    environmentUuid: environmentUuid ?? storedUuid("selectedEnvironment"),
  };
}

/** The company alone, as the push authoriser needs it. */
export function resolveTabEnterpriseUuid(path: string = currentPath()): string | undefined {
  return resolveTabScope(path).enterpriseUuid;
}

const EXEMPT_EXACT = new Set([
  "/auth",
  "/auth/authenticated",
  "/user",
  "/user-language",
  "/users/last-enterprise",
  "/users/verify-currents",
]);
const EXEMPT_ENJOY_BY_MAIL = /^(?:\/.+)?\/enterprise\/enjoy-by-mail\/[^/]+$/;
const EXEMPT_ACCEPT_BY_UUID = /\/enterprise\/accept-invite-by-uuid\/?$/;

/** A request path as the service sees it below the API base: one leading slash, no query or fragment. */
export function requestPath(path: string): string {
  const bare = path.split(/[?#]/, 1)[0] ?? "";
  if (bare === "") return "";
  return "/" + bare.replace(/^\/+/, "");
}

/** Sign-in and invitation paths that must never carry the tab's scope. */
export function isScopeExempt(path: string): boolean {
  const normalised = requestPath(path);
  if (normalised === "") return false;
  return (
    EXEMPT_EXACT.has(normalised) ||
    EXEMPT_ENJOY_BY_MAIL.test(normalised) ||
    EXEMPT_ACCEPT_BY_UUID.test(normalised)
  );
}
