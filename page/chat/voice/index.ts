export { useChatVoiceRecorder } from "./useChatVoiceRecorder";
export type { Recording } from "./useChatVoiceRecorder";
export { AudioRecordingError, ERROR_TEXTS, recordingErrorFrom } from "./recording-error";
export type { AudioRecordingErrorCode } from "./recording-error";
export { RecordingStrip } from "./RecordingStrip";
export { withClips } from "./voice-clips";
export type { VoiceClip } from "./voice-clips";
