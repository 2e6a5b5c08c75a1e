// What went wrong with the microphone, named so the composer can say it.

export type AudioRecordingErrorCode = "permission_denied" | "no_device" | "device_busy" | "insecure_context" | "generic";

export class AudioRecordingError extends Error {
  readonly code: AudioRecordingErrorCode;

  constructor(code: AudioRecordingErrorCode, message: string = code) {
    super(message);
    this.name = "AudioRecordingError";
    this.code = code;
  }
}

const BY_NAME: Record<string, AudioRecordingErrorCode> = {
  NotAllowedError: "permission_denied",
  SecurityError: "permission_denied",
  NotFoundError: "no_device",
  OverconstrainedError: "no_device",
  NotReadableError: "device_busy",
  AbortError: "device_busy",
};

/** The capture request's failure as a code. */
export function recordingErrorFrom(failure: unknown): AudioRecordingError {
  if (failure instanceof AudioRecordingError) return failure;
  const name = failure && typeof failure === "object" && "name" in failure ? String(failure.name) : "";
  const message = failure instanceof Error ? failure.message : String(failure);
  const code: AudioRecordingErrorCode = Object.hasOwn(BY_NAME, name) ? BY_NAME[name]! : "generic";
  return new AudioRecordingError(code, message);
}

export const ERROR_TEXTS: Record<AudioRecordingErrorCode | "no_audio" | "stop_failed", string> = {
  permission_denied: "Permissão de microfone negada. Habilite em Ajustes do Sistema → Privacidade → Microfone.",
  no_device: "Nenhum microfone detectado.",
  device_busy: "O microfone está em uso por outro aplicativo.",
  insecure_context: "Acesso ao microfone requer HTTPS ou localhost.",
  generic: "Não foi possível acessar o microfone. Tente novamente.",
  no_audio: "Não foi possível gerar o áudio.",
  stop_failed: "Erro ao parar gravação.",
};
