import { createHash } from "node:crypto";
import type { Db } from "../db/database.js";
import { randomToken, sha256 } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";

/**
 * The stand-in for Google's OAuth 2.0 service: it issues authorisation codes
 * bound to a client, a redirect address and a PKCE (S256) challenge, and
 * redeems each code once for the signed-in identity.
 */

export interface Identity {
  subject: string;
  email: string;
  name: string;
}

export interface AuthorizationRequest {
  clientId: string;
  redirectUri: string;
  codeChallenge: string;
}

const CODE_TTL_SECONDS = 5 * 60;
const VERIFIER = /^[A-Za-z0-9\-._~]{43,128}$/;
const CHALLENGE = /^[A-Za-z0-9_-]{43}$/;

/** Redirect addresses registered for the client ids: the desktop deep link and loopback pages. */
export function isRegisteredRedirect(uri: string): boolean {
  if (uri === "vorn://app/auth/callback") return true;
  try {
    const url = new URL(uri);
    const loopback = url.hostname === "127.0.0.1" || url.hostname === "localhost";
    return loopback && (url.protocol === "http:" || url.protocol === "https:") && url.pathname === "/auth/callback" && !url.search && !url.hash;
  } catch {
    return false;
  }
}

export function isValidChallenge(challenge: string): boolean {
  return CHALLENGE.test(challenge);
}

export function s256(verifier: string): string {
  return createHash("sha256").update(verifier).digest("base64url");
}

const subjectOf = (email: string) => `idp-${sha256(email).slice(0, 20)}`;

/** The identity of a configured address ("email" or "email=Name" in the settings). */
export function configuredIdentity(entry: string): Identity {
  const [address = "", ...rest] = entry.split("=");
  const email = address.trim().toLowerCase();
  return { subject: subjectOf(email), email, name: rest.join("=").trim() || email.split("@")[0] || email };
}

/** Adds an identity the provider offers (the demo data's and those added by tests); the existing one for a known address. */
export function addIdentity(db: Db, email: string, name: string): Identity {
  const known = db.prepare("SELECT subject, email, name FROM idp_identities WHERE email = ?").get(email) as Identity | undefined;
  if (known) return known;
  const identity = { subject: subjectOf(email), email, name: name || email.split("@")[0] || email };
  db.prepare("INSERT INTO idp_identities (subject, email, name) VALUES (?, ?, ?)").run(identity.subject, identity.email, identity.name);
  return identity;
}

/** The identities of the database, then the configured ones it lacks. */
export function offeredIdentities(db: Db, configured: Identity[]): Identity[] {
  const stored = db.prepare("SELECT subject, email, name FROM idp_identities ORDER BY email").all() as Identity[];
  const seen = new Set(stored.map((i) => i.email));
  return [...stored, ...configured.filter((i) => !seen.has(i.email))];
}

export function issueAuthorizationCode(db: Db, now: Date, request: AuthorizationRequest, identity: Identity): string {
  const code = randomToken(32);
  db.prepare(
    `INSERT INTO oauth_codes (code_hash, client_id, redirect_uri, code_challenge, subject, email, name, expires_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    sha256(code),
    request.clientId,
    request.redirectUri,
    request.codeChallenge,
    identity.subject,
    identity.email,
    identity.name,
    formatDate(addSeconds(now, CODE_TTL_SECONDS)),
  );
  return code;
}

export type Redemption = { ok: true; identity: Identity } | { ok: false; error: string };

/**
 * The token endpoint's check: the code exists, is unused and fresh, was issued
 * to this client and redirect address, and the verifier hashes to its
 * challenge. The code is spent by the first attempt, right or wrong.
 */
export function redeemAuthorizationCode(
  db: Db,
  now: Date,
  input: { code: string; clientId: string; redirectUri: string; codeVerifier: string },
): Redemption {
  const row = db.prepare("SELECT * FROM oauth_codes WHERE code_hash = ?").get(sha256(input.code)) as
    | {
        id: number;
        client_id: string;
        redirect_uri: string;
        code_challenge: string;
        subject: string;
        email: string;
        name: string;
        expires_at: string;
        used_at: string | null;
      }
    | undefined;
  if (!row || row.used_at) return { ok: false, error: "invalid_grant" };
  db.prepare("UPDATE oauth_codes SET used_at = ? WHERE id = ?").run(formatDate(now), row.id);
  if (row.expires_at <= formatDate(now)) return { ok: false, error: "invalid_grant" };
  if (row.client_id !== input.clientId || row.redirect_uri !== input.redirectUri) return { ok: false, error: "invalid_grant" };
  if (!VERIFIER.test(input.codeVerifier) || s256(input.codeVerifier) !== row.code_challenge) {
    return { ok: false, error: "invalid_grant" };
  }
  return { ok: true, identity: { subject: row.subject, email: row.email, name: row.name } };
}
