// Spreadsheet imports and exports of the company's staff: the preview of an
// uploaded CSV, the import and export jobs, their list, the signed download
// of a finished export and the removal of a job.
import { randomBytes, randomUUID } from "node:crypto";
import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, reaches } from "../auth/access.js";
import { addSeconds, formatDate } from "../dates.js";
import { forbidden, HttpError, notFound } from "../errors.js";
import { environmentByUuid } from "../models/environments.js";
import { inputsOfEnvironments, type InputCardRow } from "../models/custom-fields.js";
import { folderById } from "../models/environment-operations.js";
import type { EnvironmentRole } from "../models/roles.js";
import {
  deleteJob,
  exportsFinishedBefore,
  failUnfinishedJobs,
  forgetUpload,
  insertJob,
  insertUpload,
  jobById,
  jobOfCompany,
  jobsOfCompany,
  takeExpiredUploads,
  uploadOf,
  type SpreadsheetJobRow,
} from "../models/spreadsheet-jobs.js";
import { noFilter } from "../models/card-filters.js";
import { readMultipartForm } from "../multipart-form.js";
import { cleanFileName, newObjectPath } from "../storage/index.js";
import { EXPORT_TYPES, runExport, type ExportPlan } from "../spreadsheets/export-run.js";
import { runImport, type ImportPlan, type PlannedColumn } from "../spreadsheets/import-run.js";
import { announceJob, DOWNLOAD_URL_SECONDS, toWireJob } from "../spreadsheets/job-events.js";
import { EXISTING_GROUP, mappingOptions, NEW_FIELD_TYPES, STANDARD_FIELDS, suggestMapping, type NewFieldKey, type StandardField } from "../spreadsheets/mapping.js";
import { readPreview } from "../spreadsheets/preview.js";
import { wire } from "../wire.js";
import type { EnvironmentRow } from "../models/boards.js";

/** The largest CSV taken in. */
export const MAX_CSV_BYTES = 10 * 1024 * 1024;
/** How long an uploaded CSV waits for its import. */
const FILE_TOKEN_SECONDS = 60 * 60;
/** Finished exports are kept this long. */
export const EXPORT_RETENTION_DAYS = 7;
const SWEEP_MS = 60 * 60 * 1000;

const staff = { company: "manager" as const };

const PreviewFields = z.object({
  environment_uuid: wire.uuid("Ambiente inválido.").optional(),
  skip_rows: z.enum(["0", "1"], "Use 0 ou 1 em skip_rows.").optional(),
});

const MappingItem = z.object({
  csv_column: z.string().max(500),
  target: z.string().max(100),
  input_card_uuid: z.string().max(40).optional(),
  label: wire.text(100).optional(),
  currency_code: z.string().regex(/^[A-Z]{3}$/, "Moeda inválida.").optional(),
  country_code: z.string().regex(/^[a-z]{2}$/, "País inválido.").optional(),
});

const ImportBody = z.object({
  file_token: z.string().min(1).max(100),
  environment_uuid: wire.uuid("Ambiente inválido.").nullable().optional(),
  environment_name: wire.text(100).nullable().optional(),
  environment_emoji: z.string().max(32).nullable().optional(),
  environment_color: wire.color().nullable().optional(),
  folder_uuid: z.string().regex(/^\d{1,12}$/, "Pasta inválida.").nullable().optional(),
  column_mapping: z.array(MappingItem).max(500),
  skip_rows: z.literal(1).optional(),
});
type ImportBody = z.infer<typeof ImportBody>;

const dayOrEmpty = () => z.preprocess((v) => (v === "" || v === null ? undefined : v), wire.day().optional());
const ExportBody = z.object({
  environment_uuid: wire.uuid("Ambiente inválido."),
  export_type: z.enum(EXPORT_TYPES, "Tipo de exportação inválido."),
  format: z.enum(["csv", "xlsx"], "Formato inválido."),
  search: wire.text(200).optional(),
  created_from: dayOrEmpty(),
  created_to: dayOrEmpty(),
  due_date_from: dayOrEmpty(),
  due_date_to: dayOrEmpty(),
  filters: z
    .object({
      responsible: z.array(wire.id()).max(200).optional(),
      priority: z.array(wire.text(20)).max(10).optional(),
      tags: z.array(wire.id()).max(200).optional(),
      status: z.array(z.enum(["pending", "in_progress", "completed"])).max(3).optional(),
    })
    .optional(),
});
type ExportBody = z.infer<typeof ExportBody>;

const JobsQuery = z.object({
  enterprise_id: wire.id("Empresa inválida."),
  type: z.enum(["import", "export"]).optional(),
});

export const spreadsheetRoutes: FastifyPluginAsync = async (app) => {
  const { db, storage, clock } = app.services;
  const now = () => formatDate(clock.now());

  /** An environment of the request's company where the caller reaches `min` (404 outside the company, 403 below it). */
  const environmentOf = (request: FastifyRequest, uuid: string, min: EnvironmentRole): EnvironmentRow => {
    const { enterprise } = membershipOfRequest(request);
    const env = environmentByUuid(db, uuid);
    if (!env || env.deleted_at || env.enterprise_id !== enterprise.id) throw notFound("Ambiente não encontrado.");
    const role = environmentRoleFor(db, env, authOf(request).user.id);
    if (role === null) throw notFound("Ambiente não encontrado.");
    if (!reaches(role, min)) throw forbidden("Sem permissão neste ambiente.");
    return env;
  };

  const sweep = () => {
    for (const path of takeExpiredUploads(db, now())) storage.objects.removeObject(path);
    const before = formatDate(addSeconds(clock.now(), -EXPORT_RETENTION_DAYS * 86_400));
    for (const job of exportsFinishedBefore(db, before)) {
      storage.objects.removeObject(job.file_path!);
      deleteJob(db, job.id);
    }
  };
  failUnfinishedJobs(db, "O serviço foi reiniciado durante o processamento.", now());
  sweep();
  const timer = setInterval(sweep, SWEEP_MS);
  timer.unref();
  app.addHook("onClose", async () => clearInterval(timer));

  /** Starts a job once its request is answered; its progress goes out as push events. */
  const start = (job: SpreadsheetJobRow, run: (app: FastifyInstance, id: number) => Promise<void>) => {
    announceJob(app, job);
    setImmediate(() => void run(app, job.id));
  };

  app.post(
    "/spreadsheet/preview",
    { config: { access: staff, form: PreviewFields }, bodyLimit: MAX_CSV_BYTES + 1024 * 1024 },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const userId = authOf(request).user.id;
      const tooLarge = () => new HttpError(413, "O arquivo passa de 10 MB.");
      const { fields, files } = await readMultipartForm<typeof PreviewFields, { name: string; path: string; size: number }>(request, {
        limits: { fileSize: MAX_CSV_BYTES, files: 1, fields: 4 },
        files: {
          file: async (file) => {
            // the client's name is only shown; the stored path is the service's own
            const name = cleanFileName(file.filename || "planilha.csv");
            const path = newObjectPath("spreadsheets", "upload.csv");
            const size = (await storage.objects.putObject(path, file.file, MAX_CSV_BYTES)).size;
            if (file.file.truncated) {
              storage.objects.removeObject(path);
              throw tooLarge();
            }
            return { name, path, size };
          },
        },
        tooLarge,
        discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
      });
      const file = files[0]?.value;
      if (!file) throw new HttpError(422, "Envie o arquivo CSV no campo file.");
      try {
        const inputs: InputCardRow[] = fields.environment_uuid ? inputsOfEnvironments(db, [environmentOf(request, fields.environment_uuid, "complete_access").id]) : [];
        const skipRows = fields.skip_rows === "1" ? 1 : 0;
        const preview = await readPreview(storage.objects, file.path, skipRows);
        const token = randomBytes(24).toString("base64url");
        const stamp = now();
        insertUpload(db, {
          token,
          enterprise_id: enterprise.id,
          user_id: userId,
          path: file.path,
          filename: file.name,
          size_bytes: file.size,
          skip_rows: skipRows,
          headers: JSON.stringify(preview.headers),
          total_rows: preview.rows,
          expires_at: formatDate(addSeconds(clock.now(), FILE_TOKEN_SECONDS)),
          created_at: stamp,
        });
        return {
          data: {
            file_token: token,
            csv_columns: preview.headers,
            sample_rows: preview.samples,
            suggested_mapping: suggestMapping(preview.headers, inputs),
            mapping_options: mappingOptions(inputs),
            detected_title_row: preview.detectedTitleRow,
            total_rows: preview.rows,
          },
        };
      } catch (error) {
        storage.objects.removeObject(file.path);
        throw error;
      }
    },
  );

  app.post<{ Body: ImportBody }>("/spreadsheet/import", { config: { access: staff, body: ImportBody } }, async (request, reply) => {
    const { enterprise } = membershipOfRequest(request);
    const userId = authOf(request).user.id;
    const body = request.body;
    const upload = uploadOf(db, body.file_token, enterprise.id, userId, now());
    if (!upload) throw notFound("Arquivo não encontrado ou expirado. Envie o CSV de novo.");
    const skipRows = body.skip_rows === 1 ? 1 : 0;
    if (skipRows !== upload.skip_rows) throw new HttpError(422, "Pré-visualize o arquivo de novo com a mesma escolha da primeira linha.");
    let target: ImportPlan["environment"];
    let inputs: InputCardRow[] = [];
    if (body.environment_uuid) {
      const env = environmentOf(request, body.environment_uuid, "complete_access");
      target = { id: env.id };
      inputs = inputsOfEnvironments(db, [env.id]);
    } else {
      const name = body.environment_name?.trim();
      if (!name) throw new HttpError(422, "Escolha um ambiente ou dê um nome ao novo.", { errors: { environment_name: ["Digite o nome do ambiente."] } });
      let folderId: number | null = null;
      if (body.folder_uuid) {
        const folder = folderById(db, Number(body.folder_uuid));
        if (!folder || folder.enterprise_id !== enterprise.id) throw notFound("Pasta não encontrada.");
        folderId = folder.id;
      }
      target = { name, emoji: body.environment_emoji ?? "", color: body.environment_color ?? "#3b82f6", folder_id: folderId };
    }
    const headers = JSON.parse(upload.headers) as string[];
    const plan: ImportPlan = { environment: target, skip_rows: skipRows, total_rows: upload.total_rows, ...planColumns(body.column_mapping, headers, inputs) };
    if (!plan.columns.some((c) => c.kind === "standard" && c.target === "title")) throw new HttpError(422, "Campo obrigatório não mapeado: Título");
    const stamp = now();
    const job = db.transaction(() => {
      forgetUpload(db, upload.id);
      const id = insertJob(db, {
        uuid: randomUUID(),
        enterprise_id: enterprise.id,
        user_id: userId,
        type: "import",
        filename: upload.filename,
        environment_id: "id" in target ? target.id : null,
        options: JSON.stringify(plan),
        upload_path: upload.path,
        stamp,
      });
      return jobById(db, id)!;
    })();
    start(job, runImport);
    return reply.code(202).send({ message: "Importação iniciada. Avisaremos quando terminar.", data: toWireJob(db, storage, job) });
  });

  app.post<{ Body: ExportBody }>("/spreadsheet/export", { config: { access: staff, body: ExportBody } }, async (request, reply) => {
    const { enterprise } = membershipOfRequest(request);
    const body = request.body;
    const env = environmentOf(request, body.environment_uuid, "view");
    const filter = noFilter();
    if (body.export_type === "visible") {
      filter.search = body.search || undefined;
      filter.createdFrom = body.created_from;
      filter.createdTo = body.created_to;
      filter.dueFrom = body.due_date_from;
      filter.dueTo = body.due_date_to;
      filter.responsible = [...new Set(body.filters?.responsible ?? [])];
      filter.priority = [...new Set(body.filters?.priority ?? [])];
      filter.tags = [...new Set(body.filters?.tags ?? [])];
      filter.status = [...new Set(body.filters?.status ?? [])];
    }
    const plan: ExportPlan = { export_type: body.export_type, format: body.format, filter };
    const stamp = now();
    const job = jobById(
      db,
      insertJob(db, {
        uuid: randomUUID(),
        enterprise_id: enterprise.id,
        user_id: authOf(request).user.id,
        type: "export",
        filename: cleanFileName(`${env.name} ${stamp.slice(0, 10)}.${body.format}`),
        environment_id: env.id,
        options: JSON.stringify(plan),
        upload_path: null,
        stamp,
      }),
    )!;
    start(job, runExport);
    return reply.code(202).send({ message: "Exportação iniciada.", data: toWireJob(db, storage, job) });
  });

  /** The job of the request's company, 404 for any other. */
  const jobOf = (request: FastifyRequest<{ Params: { uuid: string } }>) => {
    const job = jobOfCompany(db, request.params.uuid.toLowerCase(), membershipOfRequest(request).enterprise.id);
    if (!job) throw notFound("Tarefa não encontrada.");
    return job;
  };

  app.get<{ Querystring: z.infer<typeof JobsQuery> }>("/spreadsheet/jobs", { config: { access: staff, query: JobsQuery } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    // the list of the scoped company only; another company's id names nothing here
    if (request.query.enterprise_id !== enterprise.id) throw notFound("Empresa não encontrada.");
    return { data: jobsOfCompany(db, enterprise.id, request.query.type, 100).map((job) => toWireJob(db, storage, job)) };
  });

  app.get<{ Params: { uuid: string } }>("/spreadsheet/download-signed/:uuid", { config: { access: staff } }, async (request) => {
    const job = jobOf(request);
    if (job.type !== "export" || job.status !== "done" || !job.file_path) throw notFound("Arquivo ainda não disponível.");
    return { url: storage.shortDownloadUrl(job.file_path, DOWNLOAD_URL_SECONDS) };
  });

  app.delete<{ Params: { uuid: string } }>("/spreadsheet/jobs/:uuid", { config: { access: staff } }, async (request) => {
    const job = jobOf(request);
    if (job.status === "pending" || job.status === "processing") throw new HttpError(409, "Aguarde o fim do processamento para remover.");
    deleteJob(db, job.id);
    if (job.file_path) storage.objects.removeObject(job.file_path);
    return { message: "Removido." };
  });
};

/** The request's column list as positions of the file, checked against its headers and the environment's fields. */
function planColumns(items: ImportBody["column_mapping"], headers: string[], inputs: InputCardRow[]): Pick<ImportPlan, "columns" | "pipeline_index"> {
  const position = new Map(headers.map((h, i) => [h, i] as const).filter(([h]) => h !== ""));
  const fields = new Map(inputs.map((i) => [String(i.id), i]));
  const standard = new Set<string>(STANDARD_FIELDS);
  const taken = new Set<string>();
  const columns: PlannedColumn[] = [];
  let pipelineIndex: number | null = null;
  for (const item of items) {
    const index = position.get(item.csv_column.trim());
    if (index === undefined) throw new HttpError(422, `Coluna "${item.csv_column}" não está no arquivo.`);
    if (item.target === "skip") continue;
    if (item.target === "pipeline") {
      pipelineIndex = index;
      continue;
    }
    if (standard.has(item.target)) {
      if (taken.has(item.target)) throw new HttpError(422, `O campo ${item.target} foi escolhido para mais de uma coluna.`);
      taken.add(item.target);
      columns.push({ index, kind: "standard", target: item.target as StandardField });
      continue;
    }
    const money = { currency_code: item.currency_code, country_code: item.country_code };
    if (item.target === "existing_field" || item.target.startsWith("input:")) {
      const input = fields.get(item.input_card_uuid ?? item.target.slice("input:".length));
      if (!input) throw new HttpError(422, `${EXISTING_GROUP}: campo da coluna "${item.csv_column}" não encontrado.`);
      columns.push({ index, kind: "existing_field", input_id: input.id, ...money });
      continue;
    }
    if (item.target in NEW_FIELD_TYPES) {
      columns.push({ index, kind: "new_field", target: item.target as NewFieldKey, label: item.label?.trim() || headers[index]!, ...money });
      continue;
    }
    throw new HttpError(422, `Destino "${item.target}" desconhecido.`);
  }
  return { columns, pipeline_index: pipelineIndex };
}
