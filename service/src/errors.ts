/** An answer other than success: its status and JSON body (always with `message`). */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly extra: Record<string, unknown> = {},
  ) {
    super(message);
  }

  body(): Record<string, unknown> {
    return { message: this.message, ...this.extra };
  }
}

export const badRequest = (message: string, extra?: Record<string, unknown>) => new HttpError(400, message, extra);
export const unauthorized = (message = "Não autenticado.") => new HttpError(401, message);
export const forbidden = (message = "Acesso negado.", extra?: Record<string, unknown>) => new HttpError(403, message, extra);
export const notFound = (message = "Não encontrado.") => new HttpError(404, message);
export const gone = (message: string, extra?: Record<string, unknown>) => new HttpError(410, message, extra);
export const conflict = (message: string, extra?: Record<string, unknown>) => new HttpError(409, message, extra);
export const tooMany = (message: string, extra?: Record<string, unknown>) => new HttpError(429, message, extra);
