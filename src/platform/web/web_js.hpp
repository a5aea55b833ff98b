#pragma once
// The browser functions that the web backend calls: implemented in JavaScript
// (web_library.js, linked with --js-library), working on the page's StenwaldWeb object
// (site/boot.js), which holds the canvas, the loaded fonts, the picture sizes, the shipped
// text files, the documents folder and the browser's services. Strings are UTF-8; a returned
// char* was made with malloc and is freed by the caller.

extern "C" {

double swjs_now();      // performance.now(), ms
double swjs_unix_ms();  // Date.now()
// The local date and time: year, month (1..12), day, hour, minute, second, weekday (0 Sunday).
void swjs_local_time(int* out7);
double swjs_random_seed();
// navigator.languages as a JSON array of strings; whether prefers-reduced-motion: reduce holds.
char* swjs_languages();
int swjs_reduced_motion();
// The page's lang attribute.
void swjs_set_language(const char* language);
void swjs_console(const char* line);

// Files. Resources are the files beside the page (texts fetched before start, pictures
// named in the site's list); documents are kept in IndexedDB.
char* swjs_resource_text(const char* path);
int swjs_resource_exists(const char* path);
char* swjs_document_read(const char* path, int* length);  // null (length -1) when absent
int swjs_document_write(const char* path, const char* data, int length);
int swjs_document_remove(const char* path);
int swjs_document_exists(const char* path);

// Graphics. folder: 0 resources, 1 documents.
void swjs_image_size(int folder, const char* path, double* out2);
void swjs_measure_text(const char* text, const char* font, double size, double wrapWidth, double boxHeight,
                       double* out2);
// Starts a frame: sizes the canvas to its box at the device's pixel ratio and fills it.
// Returns the device pixels per content unit on each axis through out2.
void swjs_frame_begin(double contentWidth, double contentHeight, double r, double g, double b, double* out2);
// The device pixels per content unit on each axis that frame_begin would give, the canvas
// untouched.
void swjs_canvas_scale(double contentWidth, double contentHeight, double* out2);
// complete: every picture of the frame was drawn (none was still decoding).
void swjs_frame_end(int complete);
void swjs_save();
void swjs_restore();
void swjs_transform(double a, double b, double c, double d, double e, double f);
void swjs_alpha(double alpha);
void swjs_clip(double width, double height);
void swjs_fill_rect(double width, double height, double r, double g, double b, double a, double radius);
void swjs_stroke_rect(double width, double height, double r, double g, double b, double a, double lineWidth,
                      double radius);
// Fetches and decodes a picture that is not drawn yet but near the screen (nothing when the
// visitor saves data).
void swjs_prefetch_image(int folder, const char* path);
// Draws a picture over the box 0,0,w,h of the current transform; 0 when it is not decoded yet
// (its decoding starts and the page asks for another frame when it is done).
int swjs_draw_image(int folder, const char* path, double width, double height);
void swjs_draw_text(const char* text, const char* font, double size, double wrapWidth, double boxHeight,
                    int align, const double* colours12, int embossed);
// True once since the last call when something outside the loop changed the picture (a
// picture finished decoding, the canvas was resized).
int swjs_take_dirty();

// Alerts, inputs and pages over the canvas; frames in content units.
void swjs_alert_show(int id, const char* title, const char* message, const char* buttonsJson);
void swjs_alert_cancel(int id);
// kind: 0 single line, 1 numeric, 2 several lines; maxLength in UTF-16 units (maxlength).
void swjs_input_create(int id, int kind, int maxLength);
void swjs_input_frame(int id, double left, double top, double right, double bottom);
void swjs_input_set_text(int id, const char* text);
char* swjs_input_text(int id);
void swjs_input_placeholder(int id, const char* text);
void swjs_input_font(int id, double contentUnits);
void swjs_input_focus(int id);
void swjs_input_remove(int id);
void swjs_input_blur_all();
void swjs_page_open(int id, const char* path, double left, double top, double right, double bottom);
void swjs_page_frame(int id, double left, double top, double right, double bottom);
void swjs_page_remove(int id);
// Overlays follow the content size (after a turn).
void swjs_content_size(double width, double height);

// Outside: a mailto: or web address; 0 when the browser refused to open it.
int swjs_open_url(const char* url, int newTab);
void swjs_location_start();
void swjs_location_stop();
void swjs_http_request(int id, const char* method, const char* url, const char* headersJson, const char* body,
                       int bodyLength, double timeoutMs);
void swjs_http_cancel(int id);
void swjs_probe(int id, const char* host, int port, double timeoutMs);
void swjs_exit_app();

// The offline store (the service worker's cache of the site): whether the page has one; the
// download of every file not stored yet, and its cancel. The status comes back through
// sw_web_offline_status.
int swjs_offline_available();
void swjs_offline_download();
void swjs_offline_cancel();
}
