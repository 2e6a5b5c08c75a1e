export { registerServiceWorker, SW_URL } from "./register";
export type { RegisterOptions } from "./register";
export { useServiceWorkerUpdate } from "./useServiceWorkerUpdate";
export type { ServiceWorkerUpdate } from "./useServiceWorkerUpdate";
export { ServiceWorkerUpdatePrompt } from "./ServiceWorkerUpdatePrompt";
