import { randomUUID } from "node:crypto";
import { inputFileByPath } from "../models/custom-fields.js";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { HttpError, notFound } from "../errors.js";
import {
  dropUploadParts,
  insertUpload,
  partsOfUpload,
  putUploadPart,
  setUploadStatus,
  uploadByKey,
  uploadByPath,
  type UploadRow,
} from "../models/uploads.js";
import { TooLarge, UPLOAD_FOLDERS, newObjectPath } from "../storage/index.js";
import { annexByPath } from "../models/annexes.js";
import { mayReadCardFile } from "./card-rights.js";
import {
  MAX_PARTS,
  MAX_UPLOAD_BYTES,
  MIN_PART_BYTES,
  PUT_URL_TTL_SECONDS,
  URLS_PER_SIGN,
  extensionOf,
  isBlocked,
  partCountFor,
  partSizeFor,
  typeOfName,
} from "../storage/upload-rules.js";
import { fieldErrors, wire } from "../wire.js";

const name = () => wire.text(255).min(1, "Informe o nome do arquivo.");
const size = () => wire.int().min(0, "Tamanho inválido.").max(MAX_UPLOAD_BYTES, "O arquivo excede o limite de 1 GB.");
const folder = () => z.enum(UPLOAD_FOLDERS, "Pasta de upload inválida.");
const objectPath = () => z.string().min(1).max(400);

const Presign = z.object({ name: name(), size_bytes: size(), folder: folder() });
const Confirm = z.object({ path: objectPath(), name: name() });
const Create = z.object({ name: name(), size_bytes: size(), folder: folder(), content_type: wire.text(255).optional() });
const Session = z.object({ upload_id: z.string().min(1).max(100), path: objectPath() });
const Sign = Session.extend({
  part_numbers: z.array(wire.int().min(1).max(MAX_PARTS)).min(1).max(URLS_PER_SIGN, `No máximo ${URLS_PER_SIGN} partes por pedido.`),
});
const Complete = Session.extend({
  name: name(),
  parts: z.array(z.object({ part_number: wire.int().min(1).max(MAX_PARTS), etag: z.string().max(200) })).max(MAX_PARTS),
  expected_parts: wire.int().min(1).max(MAX_PARTS),
  size_bytes: size(),
});

const user = { access: "user" } as const;
const UNKNOWN_UPLOAD = "Upload não encontrado.";

/** The stored file as confirm and complete answer it. */
const storedFile = (u: UploadRow) => ({ data: { path: u.path, original_name: u.original_name, extension: u.extension } });

export const uploadRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, storage } = app.services;
  const stamp = () => formatDate(clock.now());

  const refuseName = (fileName: string) => {
    if (isBlocked(fileName)) throw fieldErrors({ name: `Arquivos .${extensionOf(fileName)} não são permitidos.` });
  };

  /** An upload issued to the caller; anyone else's is unknown. */
  const ownUpload = (request: FastifyRequest, key: string, path: string, kind: UploadRow["kind"]): UploadRow => {
    const row = uploadByKey(db, key);
    if (!row || row.user_id !== authOf(request).user.id || row.path !== path || row.kind !== kind) throw notFound(UNKNOWN_UPLOAD);
    return row;
  };

  const openUpload = (request: FastifyRequest, body: { upload_id: string; path: string }): UploadRow => {
    const row = ownUpload(request, body.upload_id, body.path, "multipart");
    if (row.status !== "open") throw new HttpError(409, "Este upload já foi concluído ou cancelado.");
    return row;
  };

  const newUpload = (request: FastifyRequest, kind: UploadRow["kind"], body: { name: string; size_bytes: number; folder: (typeof UPLOAD_FOLDERS)[number] }, contentType: string) =>
    insertUpload(db, {
      upload_key: randomUUID(),
      kind,
      user_id: authOf(request).user.id,
      folder: body.folder,
      path: newObjectPath(body.folder, body.name),
      original_name: body.name,
      extension: extensionOf(body.name) || null,
      content_type: contentType,
      size_bytes: body.size_bytes,
      part_size: kind === "multipart" ? partSizeFor(body.size_bytes) : null,
      created_at: stamp(),
    });

  app.post<{ Body: z.infer<typeof Presign> }>("/uploads/presign", { config: { ...user, body: Presign } }, async (request) => {
    refuseName(request.body.name);
    const row = newUpload(request, "presigned", request.body, typeOfName(request.body.name));
    return { data: { url: storage.uploadUrl(row.path, row.upload_key, 0, PUT_URL_TTL_SECONDS), headers: {}, path: row.path } };
  });

  app.post<{ Body: z.infer<typeof Confirm> }>("/uploads/confirm", { config: { ...user, body: Confirm } }, async (request) => {
    const row = uploadByPath(db, request.body.path);
    if (!row || row.user_id !== authOf(request).user.id || row.kind !== "presigned" || row.status === "aborted") throw notFound(UNKNOWN_UPLOAD);
    if (row.status === "open") {
      if (storage.objects.objectSize(row.path) !== row.size_bytes) throw fieldErrors({ path: "O arquivo ainda não chegou ao storage." });
      setUploadStatus(db, row.id, "stored", stamp());
    }
    return storedFile(row);
  });

  const multipartAvailable = () => {
    if (storage.switches.multipartMissing) throw notFound("Rota não encontrada.");
  };

  app.post<{ Body: z.infer<typeof Create> }>("/uploads/multipart/create", { config: { ...user, body: Create } }, async (request) => {
    multipartAvailable();
    refuseName(request.body.name);
    const row = newUpload(request, "multipart", request.body, typeOfName(request.body.name, request.body.content_type));
    return { data: { upload_id: row.upload_key, path: row.path, part_size: row.part_size, server_side_parts: !storage.switches.listPartsMissing } };
  });

  app.post<{ Body: z.infer<typeof Sign> }>("/uploads/multipart/sign", { config: { ...user, body: Sign } }, async (request) => {
    multipartAvailable();
    const row = openUpload(request, request.body);
    const count = partCountFor(row.size_bytes, row.part_size!);
    const beyond = request.body.part_numbers.find((n) => n > count);
    if (beyond !== undefined) throw fieldErrors({ part_numbers: `Este upload tem ${count} partes; a parte ${beyond} não existe.` });
    return {
      data: { urls: request.body.part_numbers.map((n) => ({ part_number: n, url: storage.uploadUrl(row.path, row.upload_key, n, PUT_URL_TTL_SECONDS) })) },
    };
  });

  app.post<{ Body: z.infer<typeof Session> }>("/uploads/multipart/parts", { config: { ...user, body: Session } }, async (request) => {
    multipartAvailable();
    if (storage.switches.listPartsMissing) throw new HttpError(501, "Listagem de partes indisponível.");
    const row = openUpload(request, request.body);
    return { data: { parts: partsOfUpload(db, row.id).map((p) => ({ part_number: p.part_number, etag: p.etag })) } };
  });

  app.post<{ Body: z.infer<typeof Complete> }>("/uploads/multipart/complete", { config: { ...user, body: Complete } }, async (request) => {
    multipartAvailable();
    const body = request.body;
    const row = ownUpload(request, body.upload_id, body.path, "multipart");
    // a complete whose answer was lost is asked again: the stored file is the answer
    if (row.status === "stored" || row.status === "attached") return storedFile(row);
    if (row.status !== "open") throw new HttpError(409, "Este upload foi cancelado.");
    const count = partCountFor(row.size_bytes, row.part_size!);
    if (body.expected_parts !== count || body.size_bytes !== row.size_bytes) {
      throw fieldErrors({ expected_parts: `Este upload tem ${count} partes e ${row.size_bytes} bytes.` });
    }
    const stored = partsOfUpload(db, row.id);
    const byNumber = new Map(stored.map((p) => [p.part_number, p]));
    const missing = Array.from({ length: count }, (_, i) => i + 1).filter((n) => !byNumber.has(n));
    if (missing.length > 0) throw fieldErrors({ parts: `Faltam partes no storage: ${missing.slice(0, 10).join(", ")}.` });
    for (const given of body.parts) {
      if (byNumber.get(given.part_number)?.etag !== given.etag) throw fieldErrors({ parts: `A ETag da parte ${given.part_number} não confere.` });
    }
    const small = stored.find((p) => p.part_number < count && p.size_bytes < MIN_PART_BYTES);
    if (small) throw fieldErrors({ parts: `A parte ${small.part_number} tem menos de 5 MiB e não é a última.` });
    const total = stored.reduce((sum, p) => sum + p.size_bytes, 0);
    if (total !== row.size_bytes) throw fieldErrors({ parts: `As partes somam ${total} bytes; o arquivo tem ${row.size_bytes}.` });
    await storage.objects.completeParts(row.upload_key, row.path, stored.map((p) => p.part_number));
    dropUploadParts(db, row.id);
    setUploadStatus(db, row.id, "stored", stamp());
    return storedFile(row);
  });

  app.post<{ Body: z.infer<typeof Session> }>("/uploads/multipart/abort", { config: { ...user, body: Session } }, async (request) => {
    const row = ownUpload(request, request.body.upload_id, request.body.path, "multipart");
    if (row.status === "open") {
      storage.objects.dropParts(row.upload_key);
      dropUploadParts(db, row.id);
      setUploadStatus(db, row.id, "aborted", stamp());
    }
    return { data: null };
  });

  // The storage side: PUTs and downloads at signed addresses. The body is read as a stream by the handler.
  await app.register(async (scope) => {
    scope.removeAllContentTypeParsers();
    scope.addContentTypeParser("*", (_request, _payload, done) => done(null, undefined));

    scope.put("/storage/object", { config: { access: "public" } }, async (request, reply) => {
      const target = storage.signer.verify("PUT", request.query as Record<string, unknown>, Math.floor(clock.nowMs() / 1000));
      if (!target) return reply.code(403).send({ message: "Assinatura inválida ou expirada." });
      const row = uploadByKey(db, target.upload);
      if (!row || row.path !== target.path || row.status !== "open") return reply.code(403).send({ message: "Upload encerrado." });
      try {
        if (target.part === 0) {
          if (row.kind !== "presigned") return reply.code(403).send({ message: "Endereço inválido." });
          const written = await storage.objects.putObject(row.path, request.raw, row.size_bytes);
          if (written.size !== row.size_bytes) {
            storage.objects.removeObject(row.path);
            return reply.code(400).send({ message: "O arquivo não tem o tamanho anunciado." });
          }
          return storage.switches.etagHidden ? reply.send() : reply.header("ETag", written.etag).send();
        }
        const count = partCountFor(row.size_bytes, row.part_size!);
        if (row.kind !== "multipart" || target.part > count) return reply.code(403).send({ message: "Endereço inválido." });
        const written = await storage.objects.putPart(row.upload_key, target.part, request.raw, row.part_size!);
        putUploadPart(db, row.id, { part_number: target.part, size_bytes: written.size, etag: written.etag });
        return storage.switches.etagHidden ? reply.send() : reply.header("ETag", written.etag).send();
      } catch (error) {
        if (error instanceof TooLarge) return reply.code(400).send({ message: "Parte maior que o permitido." });
        throw error;
      }
    });

    scope.get("/storage/object", { config: { access: "public" } }, async (request, reply) => {
      const now = Math.floor(clock.nowMs() / 1000);
      const target = storage.signer.verify("GET", request.query as Record<string, unknown>, now);
      if (!target) return reply.code(403).send({ message: "Assinatura inválida ou expirada." });
      // an address made for someone stops working once they lose sight of the card
      if (target.reader && !mayReadCardFile(db, target.path, target.reader)) return reply.code(403).send({ message: "Sem acesso a este arquivo." });
      const fileSize = storage.objects.objectSize(target.path);
      if (fileSize === undefined) return reply.code(404).send({ message: "Arquivo não encontrado." });
      const described = describeObject(target.path);
      // served as a download that the browser never runs: pictures still show through <img>
      return reply
        .header("Content-Type", described.type)
        .header("Content-Length", String(fileSize))
        .header("Content-Disposition", `attachment; filename*=UTF-8''${encodeURIComponent(described.name)}`)
        .header("X-Content-Type-Options", "nosniff")
        .header("Content-Security-Policy", "sandbox; default-src 'none'")
        .header("Cache-Control", `private, max-age=${target.expires - now}`)
        .send(storage.objects.readObject(target.path));
    });
  });

  const describeObject = (path: string) => {
    const annex = annexByPath(db, path) ?? inputFileByPath(db, path);
    const upload = uploadByPath(db, path);
    const fileName = path.split("/").pop() ?? "arquivo";
    return { type: annex?.mime ?? upload?.content_type ?? typeOfName(fileName), name: annex?.name ?? upload?.original_name ?? fileName };
  };
};
