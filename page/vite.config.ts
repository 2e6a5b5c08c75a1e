import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { VitePWA } from "vite-plugin-pwa";

// The worker precaches the page's own files and answers navigations with the host document; the page registers it itself.
const pwa = VitePWA({
  injectRegister: false,
  registerType: "prompt",
  includeManifestIcons: false,
  manifest: {
    name: "Vorn",
    short_name: "Vorn",
    start_url: "/",
    scope: "/",
    display: "standalone",
    background_color: "#0b1315",
    theme_color: "#0b1315",
    lang: "en",
    icons: [],
  },
  workbox: {
    globPatterns: ["**/*.{js,css,html,svg,png,woff2,json,webmanifest}"],
    // The plugin lists the manifest itself.
    globIgnores: ["**/apple-app-site-association*", "**/*.mjs", "manifest.webmanifest"],
    maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
    navigateFallback: "/index.html",
    navigateFallbackDenylist: [/^\/api\//],
    cleanupOutdatedCaches: true,
    clientsClaim: false,
    skipWaiting: false,
  },
});

export default defineConfig({
  plugins: [react(), tailwindcss(), pwa],
  server: { host: "127.0.0.1", port: 5174, strictPort: true },
  build: { outDir: "dist", emptyOutDir: true },
});
