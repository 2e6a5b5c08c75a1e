import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { randomToken } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import { isRestoreTokenOf, issueRestoreToken, restoreCompany, restorePreviewOf } from "../models/company-management.js";
import { createCompany, enterpriseById, enterpriseByUuid, roleOf, toWireEnterprise, type EnterpriseRow } from "../models/enterprises.js";
import { DELETION_GRACE_DAYS, startInCompany, userById, type UserRow } from "../models/users.js";
import type { Services } from "../services.js";
import { isUuid, wire } from "../wire.js";

const CreateBody = z.object({
  name: wire.text(120).min(1, "Informe o nome da empresa."),
  // Ignored: the company is always the caller's (cross-checked below).
  user_id: wire.int().optional(),
  description: wire.text(2000).nullish(),
  photo: z.string().max(2048).nullish(),
  links: z.unknown().optional(),
  is_new_enterprise: z.boolean().optional(),
});
const PreviewQuery = z.object({ uuid: z.string().trim().max(64) });
const RestoreBody = z.object({ token: z.string().trim().max(256).nullish() });

/** Mails the owner of a deleted company the link that restores it, valid for the whole grace period. */
export function sendRestoreLink(services: Services, enterprise: EnterpriseRow): void {
  const owner = userById(services.db, enterprise.owner_id);
  if (!owner) return;
  const now = services.clock.now();
  const token = randomToken(32);
  issueRestoreToken(services.db, enterprise.id, token, formatDate(addSeconds(now, DELETION_GRACE_DAYS * 86400)), formatDate(now));
  const link = `${services.publicOrigin}/manage-enterprises/recover/${enterprise.uuid}?token=${token}`;
  services.mail.send({
    channel: "email",
    to: owner.email,
    kind: "enterprise_restore",
    subject: "Sua empresa foi excluída",
    text: `A empresa ${enterprise.name} foi excluída. Para restaurá-la, use o link ${link}`,
    link,
  });
}

/** Creating, previewing and restoring the user's companies outside any company scope. */
export const companyManagementRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  /** A deleted company only its owner may see or restore, still inside its grace period. */
  const restorable = (uuid: string, user: UserRow): EnterpriseRow => {
    const enterprise = isUuid(uuid) ? enterpriseByUuid(db, uuid) : undefined;
    if (!enterprise || !enterprise.deleted_at || enterprise.owner_id !== user.id) throw notFound("Empresa não encontrada.");
    const since = formatDate(new Date(clock.now().getTime() - DELETION_GRACE_DAYS * 86400_000));
    if (enterprise.deleted_at <= since) throw notFound("O prazo para restaurar esta empresa terminou.");
    return enterprise;
  };

  app.post<{ Body: z.infer<typeof CreateBody> }>(
    "/enterprise",
    { config: { access: "user", body: CreateBody, invalidForm: "error" } },
    async (request, reply) => {
      const { user } = authOf(request);
      const { name, user_id: claimed, description, photo } = request.body;
      if (claimed !== undefined && claimed !== 0 && claimed !== user.id) throw forbidden("Você só pode criar empresas para você mesmo.");
      const stamp = formatDate(clock.now());
      const { id, seq } = db.transaction(() => {
        const created = createCompany(db, user.id, name, photo ? photo : null, stamp);
        if (description) db.prepare("UPDATE enterprises SET description = ? WHERE id = ?").run(description, created);
        startInCompany(db, user.id, created, stamp);
        return { id: created, seq: app.services.recordChange("enterprises", created, "create", { id: created, name }, { enterpriseId: created }) };
      })();
      const enterprise = enterpriseById(db, id) as EnterpriseRow;
      return reply.code(201).send({ message: "Empresa criada.", enterprise: toWireEnterprise(enterprise, "owner"), seq });
    },
  );

  app.get<{ Querystring: z.infer<typeof PreviewQuery> }>(
    "/enterprise/restore-preview-info",
    { config: { access: "user", query: PreviewQuery } },
    async (request) => {
      const enterprise = restorable(request.query.uuid, authOf(request).user);
      return {
        data: {
          enterprise: {
            name: enterprise.name,
            photo: enterprise.photo,
            color: enterprise.color,
            created_at: enterprise.created_at,
            deleted_at: enterprise.deleted_at,
          },
          environment_list: restorePreviewOf(db, enterprise.id),
        },
      };
    },
  );

  // The owner restores from the list with their session alone; a link's token, when sent, must be this company's.
  app.post<{ Params: { uuid: string }; Body: z.infer<typeof RestoreBody> }>(
    "/enterprise/:uuid/restore-confirmed",
    { config: { access: "user", body: RestoreBody } },
    async (request) => {
      const { user } = authOf(request);
      const enterprise = restorable(request.params.uuid, user);
      const stamp = formatDate(clock.now());
      const token = request.body.token;
      if (token && !isRestoreTokenOf(db, enterprise.id, token, stamp)) throw forbidden("Link de restauração inválido ou expirado.");
      const seq = db.transaction(() => {
        restoreCompany(db, enterprise.id, stamp);
        return app.services.recordChange("enterprises", enterprise.id, "update", { id: enterprise.id, deleted_at: null }, { enterpriseId: enterprise.id });
      })();
      const fresh = enterpriseById(db, enterprise.id) as EnterpriseRow;
      return { message: "Empresa restaurada.", enterprise: toWireEnterprise(fresh, roleOf(db, fresh.id, user.id)), seq };
    },
  );
};
