import type { FastifyReply, FastifyRequest } from "fastify";
import { badRequest, forbidden, notFound, unauthorized } from "../errors.js";
import {
  enterpriseByUuid,
  membershipOf,
  ROLE_RANK,
  type EnterpriseRole,
  type Membership,
} from "../models/enterprises.js";
import { userById, type UserRow } from "../models/users.js";
import { isUuid } from "../wire.js";
import { bearerOf, findToken, type TokenRow } from "./tokens.js";

export interface AuthContext {
  user: UserRow;
  token: TokenRow;
}

declare module "fastify" {
  interface FastifyRequest {
    auth?: AuthContext;
    membership?: Membership;
  }
}

/** Resolves the bearer token; undefined when absent, unknown or expired. */
export function authenticate(request: FastifyRequest): AuthContext | undefined {
  const { db, clock } = request.server.services;
  const token = bearerOf(request.headers.authorization);
  if (!token) return undefined;
  const row = findToken(db, clock.now(), token);
  if (!row) return undefined;
  const user = userById(db, row.user_id);
  if (!user || user.deleted_at) return undefined;
  return { user, token: row };
}

/** preHandler: a valid, unexpired bearer token of an active account, else 401. */
export async function requireAuth(request: FastifyRequest, _reply: FastifyReply): Promise<void> {
  const auth = authenticate(request);
  if (!auth) throw unauthorized();
  request.auth = auth;
}

/** The signed-in context of a request that passed `requireAuth`. */
export function authOf(request: FastifyRequest): AuthContext {
  if (!request.auth) throw unauthorized();
  return request.auth;
}

/** The company named by the X-Enterprise-Id scope header, or undefined without one. */
export function scopeUuid(request: FastifyRequest): string | undefined {
  const value = request.headers["x-enterprise-id"];
  const text = typeof value === "string" ? value.trim() : "";
  return text === "" ? undefined : text;
}

/** The caller's membership in a company, with at least `minRole`; throws 404/403 otherwise. */
export function checkMembership(
  request: FastifyRequest,
  enterpriseId: number | undefined,
  minRole?: EnterpriseRole,
): Membership {
  const { user } = authOf(request);
  const { db } = request.server.services;
  const membership = enterpriseId === undefined ? undefined : membershipOf(db, enterpriseId, user.id);
  if (!membership) throw forbidden("Você não faz parte desta empresa.");
  if (minRole && ROLE_RANK[membership.role] < ROLE_RANK[minRole]) {
    throw forbidden("Você não tem permissão para esta ação.");
  }
  return membership;
}

/**
 * preHandler factory: the caller must be a member (with at least `minRole`) of
 * the company in X-Enterprise-Id. Runs after `requireAuth`; sets
 * `request.membership`.
 */
export function requireMember(minRole?: EnterpriseRole) {
  return async (request: FastifyRequest, _reply: FastifyReply): Promise<void> => {
    const uuid = scopeUuid(request);
    if (!uuid) throw badRequest("Cabeçalho X-Enterprise-Id ausente.");
    if (!isUuid(uuid)) throw badRequest("Cabeçalho X-Enterprise-Id inválido.");
    const enterprise = enterpriseByUuid(request.server.services.db, uuid);
    if (!enterprise || enterprise.deleted_at) throw notFound("Empresa não encontrada.");
    request.membership = checkMembership(request, enterprise.id, minRole);
  };
}

/** The membership of a request that passed `requireMember`. */
export function membershipOfRequest(request: FastifyRequest): Membership {
  if (!request.membership) throw forbidden();
  return request.membership;
}
