import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { HttpError } from "../errors.js";
import { setCompanyPhoto, updateCompanyFields } from "../models/company-settings.js";
import { enterpriseById, toWireEnterprise, type EnterpriseRow } from "../models/enterprises.js";
import { deleteFile, insertFile } from "../models/files.js";
import { fieldErrors, wire } from "../wire.js";
import { readMultipartForm, takePicture, type Picture } from "../multipart-form.js";

const LOGO_TYPES = new Set(["image/png", "image/jpeg", "image/webp"]);

const WorkspaceBody = z.object({
  name: wire.text(120, "Nome muito longo.").min(1, "Informe o nome da empresa."),
  description: wire.text(2000, "Descrição muito longa.").nullish(),
  // Stored without the "https://" the form shows before it.
  links: wire
    .text(500, "Link muito longo.")
    .nullish()
    .transform((link) => (link ? link.replace(/^https?:\/\//i, "") : null)),
  ddi: z
    .string()
    .trim()
    .regex(/^(\+\d{1,4})?$/, "DDI inválido.")
    .default(""),
  // The acting user comes from the token; a user id sent with the form only has to agree with it.
  user_id: wire.id().nullish(),
});

/** The file uuid of a picture this service stores, from its address. */
const storedFileUuid = (origin: string, photo: string | null) =>
  photo?.startsWith(`${origin}/api/files/`) ? photo.slice(`${origin}/api/files/`.length) : undefined;

/** The logo form carries its picture alone. */
const LogoFields = z.object({});

async function readLogo(request: FastifyRequest): Promise<Picture> {
  if (!request.isMultipart()) throw fieldErrors({ photo: "Envie a imagem no campo photo." });
  const { files } = await readMultipartForm<typeof LogoFields, Picture>(request, {
    files: { photo: takePicture("photo", "A imagem deve ser PNG, JPG ou WebP.", LOGO_TYPES) },
  });
  const logo = files[0]?.value;
  if (!logo) throw fieldErrors({ photo: "Escolha uma imagem." });
  return logo;
}

/** The owner's say over the company's own record: its workspace fields and its logo. */
export const companySettingsRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const origin = () => app.services.publicOrigin;
  const reread = (id: number): EnterpriseRow => {
    const enterprise = enterpriseById(db, id);
    if (!enterprise) throw new HttpError(500, "Empresa não encontrada após salvar.");
    return enterprise;
  };

  app.put<{ Body: z.infer<typeof WorkspaceBody> }>(
    "/enterprise/:id",
    { config: { access: { company: "owner", from: pathId }, body: WorkspaceBody } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise, role } = membershipOfRequest(request);
      const body = request.body;
      if (body.user_id != null && body.user_id !== user.id) throw new HttpError(403, "Você só pode salvar em seu próprio nome.");
      const fields = { name: body.name, description: body.description ?? null, links: body.links, ddi: body.ddi };
      const seq = db.transaction(() => {
        updateCompanyFields(db, enterprise.id, fields, formatDate(clock.now()));
        return app.services.recordChange("enterprises", enterprise.id, "update", fields, { enterpriseId: enterprise.id });
      })();
      return { message: "Empresa atualizada.", enterprise: toWireEnterprise(reread(enterprise.id), role), seq };
    },
  );

  app.post(
    "/enterprise/add-image/:uuid",
    { config: { access: { company: "owner", from: (request) => pathText(request) }, form: LogoFields } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise, role } = membershipOfRequest(request);
      const logo = await readLogo(request);
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        const photo = `${origin()}/api/files/${insertFile(db, user.id, logo.mime, logo.bytes, stamp)}`;
        // The picture it replaces is nobody's any more.
        const replaced = storedFileUuid(origin(), enterprise.photo);
        if (replaced) deleteFile(db, replaced);
        setCompanyPhoto(db, enterprise.id, photo, stamp);
        return app.services.recordChange("enterprises", enterprise.id, "update", { photo }, { enterpriseId: enterprise.id });
      })();
      const updated = reread(enterprise.id);
      return { message: "Logo atualizado.", enterprise: toWireEnterprise(updated, role), photo: updated.photo, seq };
    },
  );

  app.delete(
    "/enterprise/remove-image/:uuid",
    { config: { access: { company: "owner", from: (request) => pathText(request) } } },
    async (request) => {
      const { enterprise, role } = membershipOfRequest(request);
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        const replaced = storedFileUuid(origin(), enterprise.photo);
        if (replaced) deleteFile(db, replaced);
        setCompanyPhoto(db, enterprise.id, null, stamp);
        return app.services.recordChange("enterprises", enterprise.id, "update", { photo: null }, { enterpriseId: enterprise.id });
      })();
      return { message: "Logo removido.", enterprise: toWireEnterprise(reread(enterprise.id), role), seq };
    },
  );
};
