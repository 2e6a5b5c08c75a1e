export type UploadStage = "presign" | "put" | "confirm" | "create" | "sign" | "complete";

export interface UploadErrorFields {
  stage: UploadStage;
  status?: number;
  recoverable: boolean;
  cause?: unknown;
  code?: "multipart_needs_etags";
}

/** Every failure of an upload, with where it happened and whether trying again may work. */
export class UploadError extends Error {
  readonly stage: UploadStage;
  readonly status: number | undefined;
  readonly recoverable: boolean;
  readonly code: "multipart_needs_etags" | undefined;

  constructor(message: string, fields: UploadErrorFields) {
    super(message, fields.cause === undefined ? undefined : { cause: fields.cause });
    this.name = "UploadError";
    this.stage = fields.stage;
    this.status = fields.status;
    this.recoverable = fields.recoverable;
    this.code = fields.code;
  }
}

export const isUploadError = (error: unknown): error is UploadError => error instanceof UploadError;

export const UPLOAD_CANCELED = "Upload cancelado.";
export const UPLOAD_PAUSED = "Upload pausado.";
export const UPLOAD_FAILED = "Falha no upload.";
export const STORAGE_UNREACHABLE = "Não foi possível alcançar o storage. Verifique sua conexão.";
