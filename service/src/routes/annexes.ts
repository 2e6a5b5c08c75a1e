import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, pathText, type CardLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { HttpError, notFound } from "../errors.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import {
  annexByUuid,
  annexCountOf,
  annexCoverOf,
  annexesOfCard,
  deleteAnnexRow,
  insertAnnex,
  setAnnexSort,
  toWireAnnex,
  type AnnexRow,
} from "../models/annexes.js";
import { setUploadStatus, uploadByPath } from "../models/uploads.js";
import { socketIdOf } from "../services.js";
import { newObjectPath } from "../storage/index.js";
import { FORM_UPLOAD_BYTES, extensionOf, isBlocked, typeOfName } from "../storage/upload-rules.js";
import { fieldErrors, isUuid, parseWith, wire } from "../wire.js";
import { logCard } from "./card-support.js";
import { liveUuidCard } from "./card-access.js";
import { readMultipartForm } from "../multipart-form.js";

/** A file form carries its file alone. */
const AnnexFields = z.object({});

const Attach = z.object({ upload: z.object({ path: z.string().min(1).max(400), name: wire.text(255).min(1, "Informe o nome do arquivo.") }) });
const Reorder = z.object({ annexes: z.array(wire.id()).max(1000) });

/** The card of the annex in the path. */
const annexCard: CardLocator = (request) => {
  const { db } = request.server.services;
  const uuid = pathText(request);
  const annex = isUuid(uuid) ? annexByUuid(db, uuid) : undefined;
  const card = annex ? cardById(db, annex.card_id) : undefined;
  if (!annex || !card || card.deleted_at) throw notFound("Anexo não encontrado.");
  return card;
};

/** The name shown for an annex: as picked, without NUL characters; the storage path gets a cleaned copy of its own. */
const displayName = (name: string) => name.split("\0").join("").trim().slice(0, 255) || "arquivo";

export const annexRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, storage, channels } = app.services;
  const stamp = () => formatDate(clock.now());

  /** Logs the card's change and tells the boards the card is on. */
  const announce = (request: FastifyRequest, card: CardRow, event: string, data: Record<string, unknown>) => {
    const seq = logCard(app, card, "update", authOf(request).user.id, ["attachments_count", "last_annex"]);
    for (const envId of environmentsOfCardTree(db, card.id)) {
      app.services.trigger(channels.environment(card.enterprise_id, envId), event, { card_uuid: card.uuid, card_id: card.id, ...data }, socketIdOf(request));
    }
    return seq;
  };

  const counters = (card: CardRow) => ({ attachments_count: annexCountOf(db, card.id), last_annex: annexCoverOf(db, card.id) });

  app.get<{ Params: { uuid: string } }>("/cards/:uuid/annexes", { config: { access: { card: "view", from: liveUuidCard } } }, async (request) => ({
    data: annexesOfCard(db, cardOfRequest(request).card.id).map((a) => toWireAnnex(db, a, authOf(request).user.id)),
  }));

  /** A form post of a file up to 50 MiB, streamed to storage. */
  const receiveForm = async (request: FastifyRequest, card: CardRow): Promise<AnnexRow> => {
    const tooLarge = () => new HttpError(413, "Arquivos acima de 50 MB vão pelo envio em partes.");
    const { files } = await readMultipartForm<typeof AnnexFields, { name: string; path: string; size: number; mime: string }>(request, {
      limits: { fileSize: FORM_UPLOAD_BYTES, files: 1, fields: 5 },
      files: {
        file: async (file) => {
          const name = displayName(file.filename || "arquivo");
          const path = newObjectPath("annexes", name);
          const size = (await storage.objects.putObject(path, file.file, FORM_UPLOAD_BYTES)).size;
          if (file.file.truncated) {
            storage.objects.removeObject(path);
            throw tooLarge();
          }
          return { name, path, size, mime: typeOfName(name, file.mimetype) };
        },
      },
      tooLarge,
      discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
    });
    const file = files[0]?.value;
    if (!file) throw fieldErrors({ file: "Envie o arquivo no campo file." });
    return insertAnnex(db, { card_id: card.id, user_id: authOf(request).user.id, name: file.name, extension: extensionOf(file.name), mime: file.mime, size_bytes: file.size, path: file.path, created_at: stamp() });
  };

  /** A file already in storage, uploaded by the caller into the annexes folder. */
  const attachStored = (request: FastifyRequest, card: CardRow): AnnexRow => {
    const { upload } = parseWith(Attach, request.body);
    const row = uploadByPath(db, upload.path);
    if (!row || row.user_id !== authOf(request).user.id || row.folder !== "annexes") throw notFound("Upload não encontrado.");
    if (row.status === "attached") throw new HttpError(409, "Este arquivo já foi anexado.");
    if (row.status !== "stored") throw fieldErrors({ "upload.path": "O upload deste arquivo não foi concluído." });
    const name = displayName(upload.name);
    if (isBlocked(name)) throw fieldErrors({ "upload.name": `Arquivos .${extensionOf(name)} não são permitidos.` });
    return db.transaction(() => {
      setUploadStatus(db, row.id, "attached", stamp());
      return insertAnnex(db, {
        card_id: card.id,
        user_id: row.user_id,
        name,
        extension: extensionOf(name),
        mime: row.content_type,
        size_bytes: row.size_bytes,
        path: row.path,
        created_at: stamp(),
      });
    })();
  };

  app.post<{ Params: { uuid: string } }>("/cards/:uuid/annexes", { config: { access: { card: "edit", from: liveUuidCard }, form: AnnexFields } }, async (request) => {
    const { card } = cardOfRequest(request);
    const annex = request.isMultipart() ? await receiveForm(request, card) : attachStored(request, card);
    const wireAnnex = toWireAnnex(db, annex);
    const { attachments_count, last_annex } = counters(card);
    const seq = announce(request, card, "card.annex.added", { annex: wireAnnex, attachments_count, last_annex });
    return { data: wireAnnex, last_annex, attachments_count, seq };
  });

  app.delete<{ Params: { uuid: string } }>("/annexes/:uuid", { config: { access: { card: "edit", from: annexCard } } }, async (request) => {
    const annex = annexByUuid(db, pathText(request))!;
    const { card } = cardOfRequest(request);
    deleteAnnexRow(db, annex.id);
    storage.objects.removeObject(annex.path);
    const { attachments_count, last_annex } = counters(card);
    const seq = announce(request, card, "card.annex.deleted", { annex_uuid: annex.uuid, attachments_count, last_annex });
    return { message: "Anexo removido.", seq };
  });

  app.put<{ Params: { uuid: string } }>(
    "/cards/:uuid/annexes/reorder",
    { config: { access: { card: "edit", from: liveUuidCard }, body: Reorder } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const wanted = (request.body as z.infer<typeof Reorder>).annexes;
      const current = annexesOfCard(db, card.id);
      const ids = new Set(current.map((a) => a.id));
      const foreign = wanted.find((id) => !ids.has(id));
      if (foreign !== undefined) throw fieldErrors({ annexes: `O anexo ${foreign} não é deste card.` });
      const listed = new Set(wanted);
      const order = [...wanted, ...current.filter((a) => !listed.has(a.id)).map((a) => a.id)];
      db.transaction(() => order.forEach((id, i) => setAnnexSort(db, id, i)))();
      const annexes = annexesOfCard(db, card.id).map((a) => toWireAnnex(db, a));
      const seq = announce(request, card, "card.annex.reordered", { annexes, last_annex: annexCoverOf(db, card.id) });
      return { data: annexes, seq };
    },
  );
};
