import type { MultipartFile } from "@fastify/multipart";
import type { FastifyRequest } from "fastify";
import type { z, ZodType } from "zod";
import { badRequest, HttpError } from "./errors.js";
import { pictureType } from "./images.js";
import { TooLarge } from "./storage/object-store.js";
import { extensionOf, isBlocked } from "./storage/upload-rules.js";
import { fieldErrors, parseWith } from "./wire.js";

/**
 * The text fields of a form under dotted names ("content[text]" is
 * "content.text", as field errors name them): a name ending in "[]" gathers
 * a list under the name without it, any other keeps its last value.
 */
export type FormFields = Record<string, string | string[]>;

export interface FormRules<F> {
  limits?: { fileSize?: number; files?: number; fields?: number };
  /**
   * Takes in the file of a field (its name already checked against the
   * blocked list); what it answers is kept. Files of other fields are drained.
   * A handler sees the text fields sent before its file.
   */
  files?: Record<string, (file: MultipartFile, fields: FormFields) => Promise<F | undefined>>;
  /** The refusal of a file over `limits.fileSize`. */
  tooLarge?: () => HttpError;
  /** The refusal of more files than `limits.files`. */
  tooMany?: () => HttpError;
  /** Undoes what the file handlers stored, when the form is refused. */
  discard?: (files: F[]) => void;
}

export interface ReadForm<T, F> {
  fields: T;
  /** The kept files in the order they came, each with its field's name. */
  files: { field: string; value: F }[];
}

const codeOf = (error: unknown) => (error instanceof Error && "code" in error ? (error as { code: unknown }).code : undefined);
const dotted = (name: string) => name.replace(/\[([^\]]*)\]/g, ".$1");
const listName = (name: string) => (name.endsWith("[]") ? dotted(name.slice(0, -2)) : undefined);

/**
 * The one reader of multipart forms: walks the parts, refuses a file whose
 * name has a blocked extension (422), hands each file to its field's handler
 * and checks the text fields against the route's declared `config.form`
 * schema (422). A broken body (cut short, not a form) is a 400; whatever
 * was stored is discarded on any refusal.
 */
export async function readMultipartForm<S extends ZodType, F = never>(
  request: FastifyRequest,
  rules: FormRules<F> = {},
): Promise<ReadForm<z.infer<S>, F>> {
  const { form: schema, invalidForm } = request.routeOptions.config;
  if (!schema) throw new HttpError(500, "Rota sem formulário declarado.");
  if (!request.isMultipart()) throw new HttpError(415, "Envie o formulário como multipart/form-data.");
  const fields: FormFields = {};
  const files: { field: string; value: F }[] = [];
  const refuse = (error: HttpError): never => {
    rules.discard?.(files.map((f) => f.value));
    throw error;
  };
  try {
    for await (const part of request.parts({ limits: rules.limits })) {
      if (part.type === "file") {
        const file = part as MultipartFile;
        const take = rules.files?.[file.fieldname];
        if (!take) {
          file.file.resume();
          continue;
        }
        if (isBlocked(file.filename ?? "")) {
          file.file.resume();
          throw fieldErrors({ [listName(file.fieldname) ?? dotted(file.fieldname)]: `Arquivos .${extensionOf(file.filename)} não são permitidos.` }, invalidForm);
        }
        const value = await take(file, fields);
        if (value !== undefined) files.push({ field: file.fieldname, value });
        continue;
      }
      const value = typeof part.value === "string" ? part.value : String(part.value ?? "");
      const list = listName(part.fieldname);
      if (list === undefined) fields[dotted(part.fieldname)] = value;
      else fields[list] = [...(Array.isArray(fields[list]) ? fields[list] : []), value];
    }
  } catch (error) {
    if (error instanceof HttpError) refuse(error);
    const code = codeOf(error);
    if ((error instanceof TooLarge || code === "FST_REQ_FILE_TOO_LARGE") && rules.tooLarge) refuse(rules.tooLarge());
    if (code === "FST_FILES_LIMIT" && rules.tooMany) refuse(rules.tooMany());
    refuse(badRequest("Formulário inválido."));
  }
  try {
    return { fields: parseWith(schema as S, fields, invalidForm), files };
  } catch (error) {
    return refuse(error as HttpError);
  }
}

export interface Picture {
  mime: string;
  bytes: Buffer;
}

/**
 * A form's picture file: its bytes decide the type, not what the upload
 * claims; an empty file is no picture.
 */
export const takePicture =
  (field: string, message = "A imagem deve ser PNG, JPG, GIF ou WebP.", allowed?: ReadonlySet<string>) =>
  async (file: MultipartFile): Promise<Picture | undefined> => {
    const bytes = await file.toBuffer();
    if (bytes.length === 0) return undefined;
    const mime = pictureType(bytes);
    if (!mime || (allowed && !allowed.has(mime))) throw fieldErrors({ [field]: message });
    return { mime, bytes };
  };
