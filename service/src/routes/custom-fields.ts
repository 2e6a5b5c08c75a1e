import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, cardRightsFor, environmentOfRequest, inputReaderOf, membershipOfRequest, pathId, type CardLocator, type EnvironmentLocator } from "../auth/access.js";
import { HttpError, notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { cardAnswer } from "../models/card-answers.js";
import { cardByUuid, environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import {
  INPUT_TYPES,
  addShowInputTask,
  cardInputDetails,
  cardsWithInput,
  cardsWithOption,
  contentById,
  contentOf,
  deleteContent,
  deleteInput,
  deleteInputFile,
  deleteOption,
  inputById,
  inputFileById,
  inputsOfEnvironments,
  insertInput,
  insertInputFile,
  insertOption,
  optionById,
  putContent,
  relationCardPage,
  lightCardColumns,
  removeShowInputTask,
  setInputVisibility,
  showInputTasksOf,
  toWireInput,
  toWireInputFile,
  updateInput,
  updateOption,
  type InputCardRow,
} from "../models/custom-fields.js";
import { insertUpload, setUploadStatus, uploadByPath } from "../models/uploads.js";
import { readMultipartForm } from "../multipart-form.js";
import { socketIdOf } from "../services.js";
import { newObjectPath } from "../storage/index.js";
import { HEAD_BYTES, typeOfBytes } from "../storage/byte-types.js";
import { FORM_UPLOAD_BYTES, extensionOf, isBlocked } from "../storage/upload-rules.js";
import { fieldErrors, wire } from "../wire.js";
import { announceCard, logCard, nowStamp } from "./card-support.js";
import { randomUUID } from "node:crypto";

const Name = wire.text(255).min(1, "Informe o nome do campo.");
const Type = z.string().trim().toLowerCase().pipe(z.enum(INPUT_TYPES, "Tipo de campo inválido."));
const Option = z.object({ content: wire.text(255).min(1, "Todas as opções precisam ter valores!"), color: wire.color() });
const NewInput = z.object({
  name: Name,
  type: Type,
  enterprise_id: wire.id().optional(),
  sort: wire.int().min(0).max(1_000_000).optional(),
  options: z.array(Option).max(200).optional(),
  hide: z.union([z.literal(0), z.literal(1)]).optional(),
  environment_id: wire.id(),
  relation_environment_id: wire.id().nullish(),
});
const InputChange = z.object({ name: Name, type: Type, enterprise_id: wire.id().optional(), relation_environment_id: wire.id().nullish() });
const Visibility = z.object({ hide: z.union([z.literal(0), z.literal(1), z.boolean()]), view_option: z.enum(["BOTH", "ONLY_CARD", "ONLY_DETAIL"]).nullish() });
const NewOption = z.object({ content: Option.shape.content, input_card_id: wire.id(), color: wire.color() });
const OptionChange = Option;
const Code = (length: number) => z.string().trim().regex(new RegExp(`^[A-Za-z]{${length}}$`), "Código inválido.");
const Content = z.object({
  content: z.union([z.string().max(10_000, "No máximo 10000 caracteres."), z.number()]).nullish(),
  option_select_id: wire.id().nullish(),
  input_card_id: wire.id(),
  card_id: z.union([wire.id(), wire.uuid()]),
  content_id: wire.int().min(0).nullish(),
  relation_card_id: wire.id().nullish(),
  relation_environment_id: wire.id().nullish(),
  currency_code: Code(3).nullish(),
  country_code: Code(2).nullish(),
});
const DataFile = z.object({
  path: z.string().min(1).max(400),
  name: wire.text(255).min(1, "Informe o nome do arquivo."),
  extension: wire.text(20).optional(),
  input_card_id: wire.id(),
  content_inputs_id: wire.int().min(0).nullish(),
  uuid_card: wire.uuid(),
  file_size_bytes: wire.int().min(0).optional(),
});
const EnvironmentQuery = z.object({ environment_id: wire.id() });
const RelationQuery = z.object({ environment_id: wire.id(), searchTerm: wire.text(200).optional(), page: wire.int().min(1).max(10_000).optional() });
const LightQuery = z.object({ searchTerm: wire.text(200).optional(), page: wire.int().min(1).max(10_000).optional() });
const ShowInput = z.object({ environment_id: wire.id(), input_card_id: wire.id() });
const FileForm = z.object({});

type Body<T extends z.ZodType> = z.infer<T>;

const db = (request: FastifyRequest) => request.server.services.db;

/** The field of the path, with the environment that owns it. */
const inputOfPath = (request: FastifyRequest): InputCardRow => {
  const input = inputById(db(request), pathId(request));
  if (!input) throw notFound("Campo não encontrado.");
  return input;
};
const pathInputEnvironment: EnvironmentLocator = (request) => [inputOfPath(request).environment_id];
const pathEnvironment: EnvironmentLocator = (request) => [pathId(request, "environmentId")];
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];
const queryEnvironment: EnvironmentLocator = (request) => [(request.query as { environment_id: number }).environment_id];
const bodyInputEnvironment: EnvironmentLocator = (request) => {
  const input = inputById(db(request), (request.body as { input_card_id: number }).input_card_id);
  if (!input) throw notFound("Campo não encontrado.");
  return [input.environment_id];
};
const optionEnvironment: EnvironmentLocator = (request) => {
  const option = optionById(db(request), pathId(request));
  const input = option ? inputById(db(request), option.input_card_id) : undefined;
  if (!input) throw notFound("Opção não encontrada.");
  return [input.environment_id];
};

const liveCard = (card: CardRow | undefined): CardRow => {
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return card;
};
const pathCard: CardLocator = (request) => liveCard(cardById(db(request), pathId(request, "cardId")));
const bodyCard: CardLocator = (request) => {
  const ref = (request.body as { card_id: number | string }).card_id;
  return liveCard(typeof ref === "number" ? cardById(db(request), ref) : cardByUuid(db(request), ref));
};
const bodyUuidCard: CardLocator = (request) => liveCard(cardByUuid(db(request), (request.body as { uuid_card: string }).uuid_card));
const contentCard: CardLocator = (request) => {
  const content = contentById(db(request), pathId(request));
  if (!content) throw notFound("Valor não encontrado.");
  return liveCard(cardById(db(request), content.card_id));
};
const fileCard: CardLocator = (request) => {
  const file = inputFileById(db(request), pathId(request));
  if (!file) throw notFound("Arquivo não encontrado.");
  return liveCard(cardById(db(request), file.card_id));
};

/** The field must belong to a board the card (or the task above it) sits on. */
function fieldOfCard(request: FastifyRequest, card: CardRow, inputId: number): InputCardRow {
  const input = inputById(db(request), inputId);
  if (!input || !environmentsOfCardTree(db(request), card.id).includes(input.environment_id)) {
    throw fieldErrors({ input_card_id: "Campo de outro ambiente." });
  }
  return input;
}

/** A relation names only a live card of the company that the caller can see. */
function visibleCard(request: FastifyRequest, id: number): CardRow {
  const card = cardById(db(request), id);
  const seen = card && !card.deleted_at && card.enterprise_id === membershipOfRequest(request).enterprise.id && cardRightsFor(db(request), card, authOf(request).user.id);
  if (!seen) throw fieldErrors({ relation_card_id: "Card relacionado não encontrado." });
  return card;
}

/** A relation field points at an environment of the caller's company that the caller sees. */
function relationEnvironment(request: FastifyRequest, type: string, id: number | null | undefined): number | null {
  if (type !== "relation") return null;
  if (!id) throw fieldErrors({ relation_environment_id: "Selecione um ambiente" });
  const env = environmentById(db(request), id);
  if (!env || env.enterprise_id !== membershipOfRequest(request).enterprise.id) throw fieldErrors({ relation_environment_id: "Ambiente não encontrado." });
  return env.id;
}

const refuseReadOnly = (readOnly: number | undefined) => {
  if (readOnly === 1) throw fieldErrors({ content: "Este valor é somente leitura." });
};

/** The name shown for a file: as picked, without NUL characters. */
const displayName = (name: string) => name.split("\0").join("").trim().slice(0, 255) || "arquivo";

export type InputCardEvent = "input-card.created" | "input-card.updated" | "input-card.deleted";

/** Environment custom fields, their options, the cards' values and files, and the subtask table's columns. */
export const customFieldRoutes: FastifyPluginAsync = async (app) => {
  const { storage, channels } = app.services;
  const base = app.services.db;

  /** Tells the environment's boards that its fields changed, and the cards whose answers changed with them. */
  const announceInput = (request: FastifyRequest, event: InputCardEvent, input: InputCardRow, cards: number[] = []) => {
    const { enterprise } = membershipOfRequest(request);
    app.services.trigger(channels.environment(enterprise.id, input.environment_id), event, { environment_id: input.environment_id, input_card_id: input.id }, socketIdOf(request));
    for (const id of cards) if (cardById(base, id)) announceCard(app, request, "card.updated", enterprise.id, id);
  };

  /** Logs a card's value change, tells its boards and answers the card's values with the `seq`. */
  const cardChanged = (request: FastifyRequest, card: CardRow) => {
    const seq = logCard(app, card, "update", authOf(request).user.id, ["inputs"]);
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    const reader = inputReaderOf(request);
    return { ...cardInputDetails(base, card.id, reader), card: cardAnswer(base, card.id, reader), seq };
  };

  app.get<{ Params: { environmentId: string } }>("/inputs/:environmentId", { config: { access: { environment: "view", from: pathEnvironment } } }, async (request) => ({
    inputs: inputsOfEnvironments(base, [environmentOfRequest(request).environment.id]).map((i) => toWireInput(base, i)),
  }));

  app.post<{ Body: Body<typeof NewInput> }>(
    "/environment/input",
    { config: { access: { environment: "edit", from: bodyEnvironment }, body: NewInput } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const body = request.body;
      const stamp = nowStamp(app);
      const relation = relationEnvironment(request, body.type, body.relation_environment_id);
      const input = base.transaction(() => {
        const id = insertInput(base, {
          environment_id: environment.id,
          enterprise_id: environment.enterprise_id,
          name: body.name,
          type: body.type,
          sort: body.sort ?? 0,
          hide: body.hide ?? 0,
          view_option: "BOTH",
          relation_environment_id: relation,
          color: null,
          created_at: stamp,
          updated_at: stamp,
        });
        if (body.type === "select") for (const o of body.options ?? []) insertOption(base, id, o.content, o.color);
        return inputById(base, id)!;
      })();
      announceInput(request, "input-card.created", input);
      return { input: toWireInput(base, input) };
    },
  );

  app.put<{ Params: { id: string }; Body: Body<typeof InputChange> }>(
    "/environment/input/:id",
    { config: { access: { environment: "edit", from: pathInputEnvironment }, body: InputChange } },
    async (request) => {
      const input = inputOfPath(request);
      const relation = relationEnvironment(request, request.body.type, request.body.relation_environment_id);
      updateInput(base, input.id, { name: request.body.name, type: request.body.type, relation_environment_id: relation, updated_at: nowStamp(app) });
      const fresh = inputById(base, input.id)!;
      announceInput(request, "input-card.updated", fresh, cardsWithInput(base, input.id));
      return { input: toWireInput(base, fresh) };
    },
  );

  app.delete<{ Params: { id: string } }>("/environment/input/:id", { config: { access: { environment: "edit", from: pathInputEnvironment } } }, async (request) => {
    const input = inputOfPath(request);
    const cards = cardsWithInput(base, input.id);
    const files = base.prepare("SELECT path FROM input_files WHERE input_card_id = ?").pluck().all(input.id) as string[];
    deleteInput(base, input.id);
    for (const path of files) storage.objects.removeObject(path);
    announceInput(request, "input-card.deleted", input, cards);
    return { message: "Campo deletado com sucesso" };
  });

  app.post<{ Params: { id: string }; Body: Body<typeof Visibility> }>(
    "/inputs/hidden-input/:id",
    { config: { access: { environment: "edit", from: pathInputEnvironment }, body: Visibility } },
    async (request) => {
      const input = inputOfPath(request);
      const hide = request.body.hide === true || request.body.hide === 1 ? 1 : 0;
      setInputVisibility(base, input.id, hide, request.body.view_option ?? "BOTH", nowStamp(app));
      const fresh = inputById(base, input.id)!;
      announceInput(request, "input-card.updated", fresh);
      return { input: toWireInput(base, fresh) };
    },
  );

  app.post<{ Body: Body<typeof NewOption> }>(
    "/option-select",
    { config: { access: { environment: "edit", from: bodyInputEnvironment }, body: NewOption } },
    async (request) => {
      const input = inputById(base, request.body.input_card_id)!;
      if (input.type !== "select") throw fieldErrors({ input_card_id: "Só campos de seleção têm opções." });
      const id = insertOption(base, input.id, request.body.content, request.body.color);
      announceInput(request, "input-card.updated", input);
      return { option: optionById(base, id) };
    },
  );

  app.put<{ Params: { id: string }; Body: Body<typeof OptionChange> }>(
    "/option-select/:id",
    { config: { access: { environment: "edit", from: optionEnvironment }, body: OptionChange } },
    async (request) => {
      const option = optionById(base, pathId(request))!;
      updateOption(base, option.id, request.body.content, request.body.color);
      announceInput(request, "input-card.updated", inputById(base, option.input_card_id)!, cardsWithOption(base, option.id));
      return { option: optionById(base, option.id) };
    },
  );

  app.delete<{ Params: { id: string } }>("/option-select/:id", { config: { access: { environment: "edit", from: optionEnvironment } } }, async (request) => {
    const option = optionById(base, pathId(request))!;
    const cards = cardsWithOption(base, option.id);
    // a value that chose the option has no value left
    base.transaction(() => {
      base.prepare("DELETE FROM content_inputs WHERE option_select_id = ?").run(option.id);
      deleteOption(base, option.id);
    })();
    announceInput(request, "input-card.updated", inputById(base, option.input_card_id)!, cards);
    return { message: "opção removida com sucesso" };
  });

  app.get<{ Params: { cardId: string } }>("/inputs/find-by-card-id/:cardId", { config: { access: { card: "view", from: pathCard } } }, async (request) =>
    cardInputDetails(base, cardOfRequest(request).card.id, inputReaderOf(request)),
  );

  app.put<{ Body: Body<typeof Content> }>(
    "/inputs/add-content",
    { config: { access: { card: "edit", from: bodyCard }, body: Content } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const body = request.body;
      const input = fieldOfCard(request, card, body.input_card_id);
      const existing = contentOf(base, card.id, input.id);
      refuseReadOnly(existing?.read_only);
      if (body.content_id && existing?.id !== body.content_id) throw fieldErrors({ content_id: "Valor de outro campo." });
      const option = body.option_select_id ? optionById(base, body.option_select_id) : undefined;
      if (body.option_select_id && option?.input_card_id !== input.id) throw fieldErrors({ option_select_id: "Opção de outro campo." });
      const related = body.relation_card_id ? visibleCard(request, body.relation_card_id) : undefined;
      const content = body.content === null || body.content === undefined ? "null" : String(body.content);
      const id = putContent(
        base,
        card.id,
        input.id,
        {
          content: input.type === "select" || input.type === "relation" ? "null" : content,
          option_select_id: option?.id ?? null,
          relation_card_id: related?.id ?? null,
          relation_environment_id: related ? (body.relation_environment_id ?? input.relation_environment_id) : null,
          currency_code: body.currency_code?.toUpperCase() ?? null,
          country_code: body.country_code?.toLowerCase() ?? null,
        },
        nowStamp(app),
      );
      return { content_id: id, ...cardChanged(request, card) };
    },
  );

  app.delete<{ Params: { id: string } }>("/inputs/delete-content/:id", { config: { access: { card: "edit", from: contentCard } } }, async (request) => {
    const content = contentById(base, pathId(request))!;
    refuseReadOnly(content.read_only);
    deleteContent(base, content.id);
    return cardChanged(request, cardOfRequest(request).card);
  });

  // A file goes into storage under a key the service makes; attaching it to a card is the next call.
  app.post("/inputs/upload-file", { config: { access: { company: "member" }, form: FileForm } }, async (request) => {
    const tooLarge = () => new HttpError(413, "Arquivos acima de 50 MB vão pelo envio em partes.");
    const { files } = await readMultipartForm<typeof FileForm, { name: string; path: string; size: number; mime: string }>(request, {
      limits: { fileSize: FORM_UPLOAD_BYTES, files: 1, fields: 5 },
      files: {
        file: async (file) => {
          const name = displayName(file.filename || "arquivo");
          const path = newObjectPath("files", name);
          const size = (await storage.objects.putObject(path, file.file, FORM_UPLOAD_BYTES)).size;
          if (file.file.truncated) {
            storage.objects.removeObject(path);
            throw tooLarge();
          }
          return { name, path, size, mime: typeOfBytes(storage.objects.readHead(path, HEAD_BYTES)) };
        },
      },
      tooLarge,
      discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
    });
    const file = files[0]?.value;
    if (!file) throw fieldErrors({ file: "Envie o arquivo no campo file." });
    const stamp = nowStamp(app);
    const row = insertUpload(base, {
      upload_key: randomUUID(),
      kind: "presigned",
      user_id: authOf(request).user.id,
      folder: "files",
      path: file.path,
      original_name: file.name,
      extension: extensionOf(file.name) || null,
      content_type: file.mime,
      size_bytes: file.size,
      part_size: null,
      created_at: stamp,
    });
    setUploadStatus(base, row.id, "stored", stamp);
    return { file: { path: file.path, name: file.name, extension: extensionOf(file.name) } };
  });

  app.post<{ Body: Body<typeof DataFile> }>(
    "/input/upload-data-file",
    { config: { access: { card: "edit", from: bodyUuidCard }, body: DataFile } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const body = request.body;
      const input = fieldOfCard(request, card, body.input_card_id);
      if (input.type !== "file") throw fieldErrors({ input_card_id: "O campo não é de arquivo." });
      const upload = uploadByPath(base, body.path);
      // only the caller's own stored upload of the files folder is attached, once
      if (!upload || upload.user_id !== authOf(request).user.id || upload.folder !== "files") throw notFound("Upload não encontrado.");
      if (upload.status === "attached") throw new HttpError(409, "Este arquivo já foi anexado.");
      if (upload.status !== "stored") throw fieldErrors({ path: "O upload deste arquivo não foi concluído." });
      const name = displayName(body.name);
      if (isBlocked(name)) throw fieldErrors({ name: `Arquivos .${extensionOf(name)} não são permitidos.` });
      const content = contentOf(base, card.id, input.id);
      refuseReadOnly(content?.read_only);
      const stamp = nowStamp(app);
      const id = base.transaction(() => {
        setUploadStatus(base, upload.id, "attached", stamp);
        return insertInputFile(base, {
          card_id: card.id,
          input_card_id: input.id,
          content_inputs_id: content?.id ?? null,
          user_id: authOf(request).user.id,
          path: upload.path,
          name,
          extension: extensionOf(name),
          mime: typeOfBytes(storage.objects.readHead(upload.path, HEAD_BYTES)),
          // the stored size, not the one the page reports
          size_bytes: storage.objects.objectSize(upload.path) ?? upload.size_bytes,
          created_at: stamp,
        });
      })();
      return { upload_files_id: id, file: toWireInputFile(base, inputFileById(base, id)!, authOf(request).user.id), ...cardChanged(request, card) };
    },
  );

  app.delete<{ Params: { id: string } }>("/inputs/delete-data-file/:id", { config: { access: { card: "edit", from: fileCard } } }, async (request) => {
    const file = inputFileById(base, pathId(request))!;
    refuseReadOnly(file.content_inputs_id ? contentById(base, file.content_inputs_id)?.read_only : undefined);
    deleteInputFile(base, file.id);
    storage.objects.removeObject(file.path);
    return cardChanged(request, cardOfRequest(request).card);
  });

  app.get<{ Querystring: Body<typeof RelationQuery> }>(
    "/relation-input/cards",
    { config: { access: { environment: "view", from: queryEnvironment }, query: RelationQuery } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const page = relationCardPage(base, environment.id, request.query.searchTerm ?? "", request.query.page ?? 1, 20);
      return { data: page.rows, meta: { current_page: page.current_page, last_page: page.last_page } };
    },
  );

  app.get<{ Params: { environmentId: string }; Querystring: Body<typeof LightQuery> }>(
    "/pipeline/card-light/:environmentId",
    { config: { access: { environment: "view", from: pathEnvironment }, query: LightQuery } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      return { environment: { id: environment.id, pipelines: lightCardColumns(base, environment.id, request.query.searchTerm ?? "", request.query.page ?? 1, 20) } };
    },
  );

  app.get<{ Querystring: Body<typeof EnvironmentQuery> }>(
    "/show-input-task",
    { config: { access: { environment: "view", from: queryEnvironment }, query: EnvironmentQuery } },
    async (request) => ({
      showInputSubtask: showInputTasksOf(base, environmentOfRequest(request).environment.id).map((s) => ({
        id: s.id,
        input_card_id: s.input_card_id,
        input_card: { id: s.input_card_id, type: s.type },
      })),
    }),
  );

  app.post<{ Body: Body<typeof ShowInput> }>(
    "/show-input-task",
    { config: { access: { environment: "edit", from: bodyEnvironment }, body: ShowInput } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const input = inputById(base, request.body.input_card_id);
      if (!input || input.environment_id !== environment.id) throw fieldErrors({ input_card_id: "Campo de outro ambiente." });
      addShowInputTask(base, environment.id, input.id);
      return { message: "ok" };
    },
  );

  app.delete<{ Querystring: Body<typeof ShowInput> }>(
    "/show-input-task/delete",
    { config: { access: { environment: "edit", from: queryEnvironment }, query: ShowInput } },
    async (request) => {
      removeShowInputTask(base, environmentOfRequest(request).environment.id, request.query.input_card_id);
      return { message: "ok" };
    },
  );
};
