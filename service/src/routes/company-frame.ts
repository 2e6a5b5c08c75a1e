import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { conflict, forbidden, notFound } from "../errors.js";
import { leadCountOf, removeMember } from "../models/company-members.js";
import { formatDate } from "../dates.js";
import { enterprisesOfUser, membershipOf, ROLE_RANK, setMemberRole, toWireEnterprise } from "../models/enterprises.js";
import { socketIdOf } from "../services.js";
import { wire } from "../wire.js";

const LEADS_TO_TRANSFER = "Este membro é responsável por alguns leads. É necessário realizar a transferência desses leads.";

const RoleBody = z.object({
  role: z.enum(["owner", "manager", "member"], "Papel inválido."),
  role_id: z.unknown().optional(),
  enterprise_id: wire.id(),
});

/** The companies of the signed-in user, the memberships behind them, and the owner's and managers' say over members. */
export const companyFrameRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels, clock } = app.services;

  app.get("/user/access/enterprise/:userId", { config: { access: "user" } }, async (request) => {
    const { user } = authOf(request);
    if (pathId(request, "userId") !== user.id) throw forbidden("Você só pode consultar os seus acessos.");
    return {
      enterprise_pivot: enterprisesOfUser(db, user.id).map(({ enterprise, role }) => ({
        enterprise: toWireEnterprise(enterprise, role),
        enterprise_id: enterprise.id,
        role,
      })),
    };
  });

  /** The member the path names, refused when they are the company's owner or above the caller. */
  const targetOf = (request: Parameters<typeof membershipOfRequest>[0], userId: number) => {
    const { enterprise, role } = membershipOfRequest(request);
    const target = membershipOf(db, enterprise.id, userId);
    if (!target) throw notFound("Membro não encontrado.");
    if (enterprise.owner_id === userId) {
      throw forbidden("O proprietário da empresa não pode ser removido nem mudar de papel. É necessário indicar um outro proprietário antes.");
    }
    if (ROLE_RANK[target.role] > ROLE_RANK[role]) throw forbidden("Você não tem permissão para esta ação.");
    return { enterprise, callerRole: role, target };
  };

  app.post<{ Params: { userId: string }; Body: z.infer<typeof RoleBody> }>(
    "/enterprise/role/:userId",
    {
      config: {
        // Only the owner changes roles.
        access: { company: "owner", from: (request) => (request.body as z.infer<typeof RoleBody>).enterprise_id },
        body: RoleBody,
      },
    },
    async (request) => {
      const userId = pathId(request, "userId");
      const { enterprise, callerRole } = targetOf(request, userId);
      const { role } = request.body;
      if (ROLE_RANK[role] > ROLE_RANK[callerRole]) throw forbidden("Você não pode dar um papel acima do seu.");
      if (role === "owner") throw forbidden("A posse da empresa se transfere pelas configurações da empresa.");
      const seq = db.transaction(() => {
        setMemberRole(db, enterprise.id, userId, role);
        return app.services.recordChange("enterprise_members", userId, "update", { user_id: userId, role }, { enterpriseId: enterprise.id });
      })();
      const socket = socketIdOf(request);
      // A member sees fewer WhatsApp leads than a manager.
      app.services.accessChanged([userId]);
      app.services.trigger(channels.enterpriseUser(enterprise.id, userId), "enterprise.role.updated", { role }, socket);
      app.services.trigger(channels.enterprise(enterprise.id), "enterprise.member.role.updated", { user_id: userId, role }, socket);
      return { message: "Papel alterado.", seq };
    },
  );

  // Owners and managers remove others; anyone but the owner may leave. Someone still answering for leads hands them over first.
  app.delete<{ Params: { userId: string } }>(
    "/enterprise/members-enterprise/:userId",
    { config: { access: { company: "member" } } },
    async (request) => {
      const userId = pathId(request, "userId");
      const leaving = userId === authOf(request).user.id;
      const { enterprise, role } = membershipOfRequest(request);
      if (!leaving && ROLE_RANK[role] < ROLE_RANK.manager) throw forbidden("Você não tem permissão para esta ação.");
      targetOf(request, userId);
      if (leadCountOf(db, enterprise.id, userId) > 0) {
        throw conflict(LEADS_TO_TRANSFER, { has_leads: true });
      }
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        removeMember(db, enterprise.id, userId, stamp);
        return app.services.recordChange("enterprise_members", userId, "delete", { user_id: userId }, { enterpriseId: enterprise.id });
      })();
      const next = enterprisesOfUser(db, userId)[0];
      app.services.trigger(
        channels.enterpriseUser(enterprise.id, userId),
        "enterprise.role.updated",
        { removed: true, suggested_enterprise: next ? toWireEnterprise(next.enterprise, next.role) : null },
        socketIdOf(request),
      );
      // Told first, on the channel this ends.
      app.services.accessChanged([userId]);
      return { message: leaving ? "Você saiu da empresa." : "Membro removido.", seq };
    },
  );
};
