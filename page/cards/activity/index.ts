// The activity panel of task details: comments and history with the composer.
export { CardActivityPanel } from "./CardActivityPanel";
export { CardCommentThread, commentWindow } from "./CardCommentThread";
