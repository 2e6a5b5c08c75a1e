/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_BASE_URL?: string;
  readonly VITE_PUSH_KEY?: string;
  readonly VITE_PUSH_HOST?: string;
  readonly VITE_PUSH_PORT?: string;
  readonly VITE_PUSH_TLS?: string;
  readonly VITE_PUBLIC_ORIGIN?: string;
  readonly VITE_FORMS_ORIGIN?: string;
  readonly VITE_GOOGLE_CLIENT_ID?: string;
  readonly VITE_GOOGLE_DESKTOP_CLIENT_ID?: string;
  readonly VITE_GOOGLE_AUTH_ENDPOINT?: string;
  readonly VITE_TERMS_URL?: string;
  readonly VITE_PRIVACY_URL?: string;
  readonly VITE_SUPPORT_EMAIL?: string;
  readonly VITE_HELP_CENTER_URL?: string;
  readonly VITE_SUPPORT_WIDGET_HOST?: string;
  readonly VITE_SUPPORT_WIDGET_ID?: string;
  readonly VITE_SUPPORT_WIDGET_GLOBAL?: string;
  readonly VITE_SUPPORT_WIDGET_INTEGRITY?: string;
  readonly VITE_TAG_MANAGER_ID?: string;
  readonly VITE_GIF_API_BASE?: string;
  readonly VITE_GIF_API_KEY?: string;
  readonly VITE_DESKTOP_DOWNLOAD_URL?: string;
}

/** The hash of the stand-in's fake support chat script, put in by the build. */
declare const __SUPPORT_WIDGET_FAKE_INTEGRITY__: string | undefined;

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
